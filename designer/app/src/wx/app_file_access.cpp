/*
 * Drives the document window without the menus: opening sends the top window the File Open command
 * a user would pick and returns the current document's path, and closing clears each document's
 * modified mark before a forced close, so no save question appears.
 */
#include "app_file_access.h"

#include <wx/app.h>
#include <wx/docview.h>

#include "vpx/app/command_ids.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"

namespace vpx::app {

std::optional<std::string> WxAppFileAccess::OpenAppFile() {
    wxWindow* frame = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    if (frame == nullptr) {
        return std::nullopt;
    }
    wxCommandEvent open(wxEVT_MENU, ID_FILE_OPEN);
    open.SetEventObject(frame);
    // Processing is synchronous, so the open has finished when this returns.
    frame->GetEventHandler()->ProcessEvent(open);
    if (document::CurrentDocument == nullptr) {
        return std::nullopt;
    }
    return document::CurrentDocument->GetPathName();
}

void WxAppFileAccess::CloseAppFile() {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (manager == nullptr) {
        return;
    }
    // The edit has saved what it changed; nothing is asked.
    const wxDocVector docs = manager->GetDocumentsVector();
    for (wxDocument* doc : docs) {
        doc->Modify(false);
        manager->CloseDocument(doc, true);
    }
}

}  // namespace vpx::app
