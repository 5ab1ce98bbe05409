// One box or link of a diagram: a container item hosting one control, found by class id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vpx/ole/control.h"
#include "vpx/ole/draw.h"
#include "vpx/shared/link_segment.h"
#include "vpx/document/control_ids.h"

namespace vpx::document {

class CStatewrightDoc;

struct ItemPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ItemPoint&, const ItemPoint&) = default;
};

// The centre of a rectangle: integer halves truncated toward zero.
ItemPoint CentreOf(const ole::Rect& rect);

// Draw aspect and advise aspect of an item's content view.
inline constexpr std::uint32_t AspectContent = 1;

// Hint of UpdateAllViews: repaint one item.
inline constexpr int HintItem = 1;

class CStatewrightCntrItem : public ole::ControlSite {
  public:
    // Items are made by their document (CStatewrightDoc::NewItem and the factories).
    CStatewrightCntrItem(CStatewrightDoc& document, std::uint32_t itemNumber);
    ~CStatewrightCntrItem() override;
    CStatewrightCntrItem(const CStatewrightCntrItem&) = delete;
    CStatewrightCntrItem& operator=(const CStatewrightCntrItem&) = delete;

    CStatewrightDoc& GetDocument() const { return *document_; }
    std::uint32_t ItemNumber() const { return itemNumber_; }

    // The hosted control; null only for a blank item (one whose control was never made).
    ole::Control* GetControl() const { return control_.get(); }
    bool IsBlank() const { return control_ == nullptr; }
    // Creates the hosted control of class clsid. False (with *hr) when the class cannot be made.
    bool CreateControl(const ole::Guid& clsid, ole::HResult* hr = nullptr);
    // Takes over a control loaded from the item's storage.
    void AttachControl(std::unique_ptr<ole::Control> control);
    // The hosted control's class id; null id for a blank item.
    ole::Guid ClassId() const;
    // The kind of the hosted control, found when the control was attached: a control's class
    // never changes, and the view asks for every item's kind at every scroll step and paint.
    ItemKind Kind() const { return kind_; }
    bool IsLink() const { return kind_ == ItemKind::Link; }
    bool IsBox() const { return kind_ == ItemKind::MessageBox || kind_ == ItemKind::QueryBox; }

    // Overrides of the client item.
    void OnChange();
    ole::Rect OnGetItemPosition() const { return m_rect; }
    bool OnChangeItemPosition(const ole::Rect& rect);
    // Activates the control in place; another item active in place in the view is closed
    // first, keeping its changes. False when the verb failed.
    bool OnActivate(const ole::VerbSite& site);
    // After the control left in-place activation: an inside-out control gets the hide verb.
    void OnDeactivateUI();
    // Ends in-place activation without saving and lets the control go. The item is blank after.
    void Release();
    // Every view of the document repaints this item.
    void InvalidateItem();

    // ole::ControlSite
    void OnControlChanged() override { OnChange(); }
    void OnControlDeactivated() override { OnDeactivateUI(); }

    // The diagram's fields. The lists do not own what they point to.
    std::vector<CStatewrightCntrItem*> m_predecessorBoxes;
    std::vector<CStatewrightCntrItem*> m_enteringLinks;
    std::vector<CStatewrightCntrItem*> m_leavingLinks;
    CStatewrightCntrItem* m_pEndBox = nullptr;
    CStatewrightCntrItem* m_pStartBox = nullptr;
    std::string m_strLabel;
    std::vector<CStatewrightCntrItem*> m_successorBoxes;
    int m_bHasLeavingLink = 0;
    ole::Rect m_rect;
    int m_nEndSide = 0;
    int m_nStartSide = 0;
    ItemPoint m_ptEndCentre;
    ItemPoint m_ptStartCentre;
    // A link's path; created empty with the item, which owns it.
    std::unique_ptr<LinkSegmentList> m_pSegmentList;
    int m_bSelfLoop = 0;

    // The client item's own data, kept as read and written back.
    std::uint32_t m_adviseAspects = AspectContent;
    std::uint16_t m_hasMoniker = 0;
    std::uint32_t m_drawAspect = AspectContent;

  private:
    CStatewrightDoc* document_;
    std::uint32_t itemNumber_;
    std::unique_ptr<ole::Control> control_;
    ItemKind kind_ = ItemKind::Unknown;  // no control
};

}  // namespace vpx::document
