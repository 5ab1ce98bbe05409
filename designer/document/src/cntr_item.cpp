/*
 * Wraps one hosted control as a diagram item, either a box or a link. Each item has a number from
 * the document, a rectangle, link segments and lists of neighbouring items. The item's kind is
 * taken from the control's class id whenever a control is attached, and the item becomes the
 * control's site, so change and activation calls reach it. The document records one in-place
 * active item, and activating, deactivating and releasing an item keep that record in step. The
 * destructor empties the neighbour lists and then releases the control.
 */
#include "vpx/document/cntr_item.h"

#include "vpx/ole/control_factory.h"
#include "vpx/document/document.h"

namespace vpx::document {

ItemPoint CentreOf(const ole::Rect& rect) {
    // A document's rectangles are read as they are stored: the sums must not overflow.
    return {Mid(rect.left, rect.right), Mid(rect.top, rect.bottom)};
}

CStatewrightCntrItem::CStatewrightCntrItem(CStatewrightDoc& document, std::uint32_t itemNumber)
    : m_pSegmentList(std::make_unique<LinkSegmentList>()),
      document_(&document),
      itemNumber_(itemNumber) {}

CStatewrightCntrItem::~CStatewrightCntrItem() {
    m_predecessorBoxes.clear();
    m_enteringLinks.clear();
    m_leavingLinks.clear();
    m_successorBoxes.clear();
    Release();
}

// On failure the factory's status is left in hr, and the item keeps whatever control it already
// had.
bool CStatewrightCntrItem::CreateControl(const ole::Guid& clsid, ole::HResult* hr) {
    std::unique_ptr<ole::Control> control = ole::CreateControl(clsid, hr);
    if (!control) {
        return false;
    }
    AttachControl(std::move(control));
    return true;
}

// Loading uses this as well: the kind is recomputed from the new control, and the control's site
// is set to this item.
void CStatewrightCntrItem::AttachControl(std::unique_ptr<ole::Control> control) {
    control_ = std::move(control);
    kind_ = KindOfClassId(ClassId());
    if (control_) {
        control_->SetSite(this);
    }
}

ole::Guid CStatewrightCntrItem::ClassId() const {
    return control_ ? control_->ClassId() : ole::NullGuid;
}

void CStatewrightCntrItem::OnChange() {
    // What the control now holds (text typed in place) is unsaved work of the document.
    if (control_ && control_->IsModified()) {
        document_->SetModifiedFlag();
    }
    // Every view is told of the change, whether or not the control reports itself modified.
    for (DesignView* view : document_->Views()) {
        view->OnItemChanged(*this);
    }
}

bool CStatewrightCntrItem::OnChangeItemPosition(const ole::Rect& rect) {
    if (!control_) {
        return false;
    }
    document_->UpdateAllViews();
    m_rect = rect;
    document_->SetModifiedFlag();
    return true;
}

bool CStatewrightCntrItem::OnActivate(const ole::VerbSite& site) {
    CStatewrightCntrItem* active = document_->InPlaceActiveItem();
    if (active != nullptr && active != this && active->control_) {
        // Only one item per frame is active in place; the other keeps what was typed.
        active->control_->DeactivateInPlace();
        document_->SetInPlaceActiveItem(nullptr);
    }
    // When the verb fails, this item is not recorded as active, and an item deactivated above
    // stays inactive.
    if (!control_ || ole::Failed(control_->DoVerb(ole::VerbInPlaceActivate, nullptr, site))) {
        return false;
    }
    document_->SetInPlaceActiveItem(this);
    return true;
}

void CStatewrightCntrItem::OnDeactivateUI() {
    if (document_->InPlaceActiveItem() == this) {
        document_->SetInPlaceActiveItem(nullptr);
    }
    // Only inside-out controls are sent the hide verb, with the item's own rectangle.
    if (control_ && (control_->GetMiscStatus() & ole::MiscStatusInsideOut) != 0) {
        // So that the control's window disappears.
        control_->DoVerb(ole::VerbHide, nullptr, ole::VerbSite{nullptr, m_rect});
    }
}

// The document's record of this item is cleared first, so the document never points at an item
// without a control. The control leaves in-place mode and loses its site before it is destroyed,
// and the kind falls back to Unknown.
void CStatewrightCntrItem::Release() {
    if (document_->InPlaceActiveItem() == this) {
        document_->SetInPlaceActiveItem(nullptr);
    }
    if (control_) {
        if (control_->IsInPlaceActive()) {
            control_->DeactivateInPlace();
        }
        control_->SetSite(nullptr);
        control_.reset();
    }
    kind_ = ItemKind::Unknown;
}

void CStatewrightCntrItem::InvalidateItem() {
    document_->UpdateAllViews(HintItem, this);
}

}  // namespace vpx::document
