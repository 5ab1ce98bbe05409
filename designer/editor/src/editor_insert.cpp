// Insert Object: a new state box of a class chosen from the registered ones.
#include "vpx/document/messages.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/shared/captions.h"
#include "vpx/ui/message.h"

namespace vpx::editor {

CStatewrightCntrItem* DiagramEditor::InsertObject(const ole::Guid& clsid) {
    CStatewrightCntrItem& item = document_->NewItem();
    const document::ItemKind kind = document::KindOfClassId(clsid);
    const bool box = kind == document::ItemKind::MessageBox || kind == document::ItemKind::QueryBox;
    ole::HResult hr = ole::HrOk;
    // Only state boxes have a place on the diagram; the half-made item goes again.
    if (!box || !item.CreateControl(clsid, &hr) || item.Kind() != kind) {
        document_->RemoveItem(&item);
        ui::ShowMessage(document::FailedToCreateObjectMessage, StatewrightCaption,
                        ui::Icon::Warning);
        return nullptr;
    }
    FinishPastedBox(item);
    document_->SetModifiedFlag();
    return &item;
}

}  // namespace vpx::editor
