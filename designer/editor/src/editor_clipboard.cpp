// Copy and Paste of state boxes through the designer's clipboard. A copied box travels as its
// control's saved storage, so the pasted box is a true copy with its own label and no keyword.
#include <array>

#include "vpx/document/messages.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/editor/editor_dialogs.h"
#include "vpx/editor/item_clipboard.h"
#include "vpx/shared/captions.h"
#include "vpx/ui/message.h"

namespace vpx::editor {

namespace {

// Where a pasted box lands before SetBoxRect's minimum size is applied.
constexpr LinkRect PastedBoxRect{5, 5, 25, 40};

}  // namespace

bool DiagramEditor::CanPaste() const {
    return Clipboard().FirstFormat() == ClipboardFormat::EmbeddedObject;
}

void DiagramEditor::OnEditCopy() {
    CStatewrightCntrItem* item = m_pCurrentItem;
    if (item == nullptr || !item->IsBox() || item->GetControl() == nullptr) {
        return;
    }
    auto storage = std::make_unique<ole::MemoryStorage>();
    // The box on the diagram keeps its unsaved state: copying is no save.
    if (ole::Failed(ole::SaveControl(*item->GetControl(), *storage, false))) {
        return;
    }
    Clipboard().SetObject(std::move(storage));
}

CStatewrightCntrItem* DiagramEditor::PasteItem() {
    CStatewrightCntrItem& item = document_->NewItem();
    std::unique_ptr<ole::Control> control;
    if (Clipboard().FirstFormat() == ClipboardFormat::EmbeddedObject) {
        if (const std::unique_ptr<ole::MemoryStorage> object = Clipboard().Object()) {
            control = ole::LoadControl(*object);
        }
    }
    const document::ItemKind kind =
        control ? document::KindOfClassId(control->ClassId()) : document::ItemKind::Unknown;
    if (kind != document::ItemKind::MessageBox && kind != document::ItemKind::QueryBox) {
        document_->RemoveItem(&item);
        ui::ShowMessage(InvalidPasteMessage, StatewrightCaption);
        Clipboard().Empty();
        return nullptr;
    }
    item.AttachControl(std::move(control));
    FinishPastedBox(item);
    return &item;
}

void DiagramEditor::FinishPastedBox(CStatewrightCntrItem& item) {
    const bool query = item.Kind() == document::ItemKind::QueryBox;
    if (query) {
        std::array<ole::Variant, 3> db{ole::Variant::String(document_->m_strAppPassword),
                                       ole::Variant::String(document_->m_strAppUser),
                                       ole::Variant::String(document_->m_strAppDsn)};
        Call(item, "SetDBInfo", db);
        std::array<ole::Variant, 1> untested{ole::Variant::Bool(false)};
        Call(item, "SetStatus", untested);
    }
    std::int32_t& counter = query ? document_->m_nQueryBoxCount : document_->m_nMessageBoxCount;
    item.m_strLabel = document::NextBoxLabel(counter, query ? "Query_Box_%d" : "Message_Box_%d");
    std::array<ole::Variant, 1> label{ole::Variant::String(item.m_strLabel)};
    Call(item, "UpdateLabel", label);
    std::array<ole::Variant, 1> keyword{ole::Variant::String("")};
    Call(item, "UpdateKeyword", keyword);
    SetBoxRect(item, PastedBoxRect);
    DiagramNode& node = AddBoxNode(item);
    node.label = item.m_strLabel;
    RefreshNodeTexts(item, &node);

    window_->SetItemTip(item, ReadCommentLabel(*this, item).comment);

    // A copy of the initial state is an ordinary state: one diagram has one initial state.
    std::array<ole::Variant, 1> notInitial{ole::Variant::String("FALSE")};
    Call(item, "SetInitialState", notInitial);
    if (item.GetControl()->IsModified()) {
        document_->SetModifiedFlag();
    }
    item.InvalidateItem();
}

}  // namespace vpx::editor
