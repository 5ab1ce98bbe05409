// The document's items, views and the calls that hand settings to the Query Boxes.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <limits>

#include "control_call.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"

namespace vpx::document {

// Advances the counter before formatting, so a fresh counter of 0 gives label 1, for example
// "Query_Box_1"; at the int32 maximum it wraps to 1 instead of overflowing. The format must take
// one int, and snprintf cuts the label at 63 characters.
std::string NextBoxLabel(std::int32_t& counter, const char* format) {
    counter = counter == std::numeric_limits<std::int32_t>::max() ? 1 : counter + 1;
    std::array<char, 64> label{};
    std::snprintf(label.data(), label.size(), format, counter);
    return label.data();
}

void CStatewrightDoc::ItemsChanged() {
    // One counter shared by every document in the process, so a version handed to one document is
    // never handed to another; the first change yields 1.
    static std::atomic<std::uint64_t> last{0};
    itemsVersion_ = ++last;
}

CStatewrightCntrItem& CStatewrightDoc::NewItem() {
    // Takes the item number and then advances it. The returned reference stays valid as the vector
    // grows because each item lives behind its own unique_ptr.
    items_.push_back(std::make_unique<CStatewrightCntrItem>(*this, nextItemNumber_++));
    ItemsChanged();
    return *items_.back();
}

void CStatewrightDoc::RemoveItem(CStatewrightCntrItem* item) {
    // A pointer that this document does not own is ignored.
    auto found =
        std::ranges::find_if(items_, [item](const auto& owned) { return owned.get() == item; });
    if (found == items_.end()) {
        return;
    }
    // Ownership moves out before the erase, so the item still exists when Release runs; it is
    // destroyed when `removed` leaves scope.
    std::unique_ptr<CStatewrightCntrItem> removed = std::move(*found);
    items_.erase(found);
    ItemsChanged();
    removed->Release();
}

void CStatewrightDoc::DeleteContents() {
    // Removes from the back, so each search in RemoveItem finds its item at the last position.
    while (!items_.empty()) {
        RemoveItem(items_.back().get());
    }
    // Every item is gone by now, so no in-place item can remain.
    inPlaceActive_ = nullptr;
}

CStatewrightCntrItem* CStatewrightDoc::CreateBoxItem(const ole::Guid& clsid, std::int32_t* counter,
                                                     const char* labelFormat) {
    CStatewrightCntrItem& item = NewItem();
    ole::HResult hr = ole::HrOk;
    // On failure the new item is removed again. The items version has then changed twice, and the
    // label counter is not advanced.
    if (!item.CreateControl(clsid, &hr)) {
        RemoveItem(&item);
        ui::ShowMessage(FailedToCreateObjectMessage, StatewrightCaption, ui::Icon::Warning);
        return nullptr;
    }
    // Only boxes are numbered; CreateLinkItem passes no counter and gets no label.
    if (counter != nullptr) {
        item.m_strLabel = NextBoxLabel(*counter, labelFormat);
        std::array<ole::Variant, 1> args{ole::Variant::String(item.m_strLabel)};
        CallControlMethod(*item.GetControl(), "UpdateLabel", DesignResultVariant(*this), args);
    }
    item.InvalidateItem();
    return &item;
}

CStatewrightCntrItem* CStatewrightDoc::CreateMessageBoxItem() {
    return CreateBoxItem(MessageBoxClassId, &m_nMessageBoxCount, "Message_Box_%d");
}

CStatewrightCntrItem* CStatewrightDoc::CreateQueryBoxItem() {
    return CreateBoxItem(QueryBoxClassId, &m_nQueryBoxCount, "Query_Box_%d");
}

CStatewrightCntrItem* CStatewrightDoc::CreateLinkItem() {
    return CreateBoxItem(LinkClassId, nullptr, nullptr);
}

void CStatewrightDoc::AddView(DesignView* view) {
    // Null and repeated views are ignored, so UpdateAllViews reaches each view once, in the order
    // the views were added.
    if (view != nullptr && std::ranges::find(views_, view) == views_.end()) {
        views_.push_back(view);
    }
}

void CStatewrightDoc::RemoveView(DesignView* view) {
    std::erase(views_, view);
}

void CStatewrightDoc::UpdateAllViews(int hint, CStatewrightCntrItem* item) {
    for (DesignView* view : views_) {
        view->OnUpdate(hint, item);
    }
}

void CStatewrightDoc::EndInPlaceEdit() {
    CStatewrightCntrItem* active = InPlaceActiveItem();
    ole::Control* control = active != nullptr ? active->GetControl() : nullptr;
    // Nothing happens when no item is active or when its control has already left in-place
    // editing.
    if (control != nullptr && control->IsInPlaceActive()) {
        control->DeactivateInPlace();
    }
}

void CStatewrightDoc::SetTitle(const std::string& title) {
    // The title is stored first, so OnTitleChanged already reads the new one.
    title_ = title;
    if (DocumentUi* ui = GetDocumentUi()) {
        ui->OnTitleChanged(*this);
    }
}

DesignView* GetDesignView(CStatewrightDoc& document) {
    // The first view added, or null when the document has none.
    return document.Views().empty() ? nullptr : document.Views().front();
}

void PushDbInfoToQueryBoxes(CStatewrightDoc& document, const std::string& dsn,
                            const std::string& user, const std::string& password,
                            bool markModifiedOnItemChanges) {
    // The settings go onto the document even when it holds no items.
    document.m_strAppDsn = dsn;
    document.m_strAppUser = user;
    document.m_strAppPassword = password;
    for (const auto& item : document.Items()) {
        ole::Control* control = item->GetControl();
        if (control == nullptr) {
            continue;
        }
        if (item->Kind() == ItemKind::QueryBox) {
            // Last parameter first.
            std::array<ole::Variant, 3> args{ole::Variant::String(password),
                                             ole::Variant::String(user), ole::Variant::String(dsn)};
            CallControlMethod(*control, "SetDBInfo", DesignResultVariant(document), args);
        }
        // This applies to every item with a control, not only to Query Boxes, and only when the
        // caller asks for it.
        if (markModifiedOnItemChanges && control->IsModified()) {
            document.SetModifiedFlag();
        }
    }
}

void PushStatusToQueryBoxes(CStatewrightDoc& document) {
    for (const auto& item : document.Items()) {
        ole::Control* control = item->GetControl();
        if (control == nullptr || item->Kind() != ItemKind::QueryBox) {
            continue;
        }
        // Each Query Box is told SetStatus(false). The document is then marked modified whenever a
        // control reports a change, with no flag to turn this off.
        std::array<ole::Variant, 1> args{ole::Variant::Bool(false)};
        CallControlMethod(*control, "SetStatus", DesignResultVariant(document), args);
        if (control->IsModified()) {
            document.SetModifiedFlag();
        }
    }
}

void CopyDbDetails(CStatewrightDoc& document, const AppDbDetails& details) {
    // Only the document's copy changes; no control is told.
    document.m_strAppDsn = details.dsn;
    document.m_strAppUser = details.user;
    document.m_strAppPassword = details.password;
}

}  // namespace vpx::document
