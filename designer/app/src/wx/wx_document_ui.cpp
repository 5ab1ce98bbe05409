/*
 * Answers the document layer's requests with wx dialogs and the main frame. Calls that need the
 * frame do nothing when MainFrame() returns null. The application details dialog is made once on
 * demand and held through a weak reference. DestroyWindows, which the destructor also calls,
 * destroys that dialog.
 */
#include "wx_document_ui.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "app_dialogs.h"
#include "statewright_document.h"
#include "vpx/app/compile_output.h"
#include "vpx/app/wx/designer_frame.h"
#include "vpx/document/messages.h"

namespace vpx::app {

WxDocumentUi::WxDocumentUi() = default;

WxDocumentUi::~WxDocumentUi() {
    DestroyWindows();
}

void WxDocumentUi::DestroyWindows() {
    // The reference is cleared before Destroy, so a later call, such as the one from the
    // destructor, finds nothing to destroy.
    if (CAppDetailsDlg* dialog = appDetailsDialog_) {
        appDetailsDialog_ = nullptr;
        dialog->Destroy();
    }
}

std::optional<document::AppDbDetails> WxDocumentUi::RunDatabaseDetailsDialog() {
    // Made fresh on the stack for each call, unlike the details dialog.
    CAppDatabaseDetailsDlg dialog(MainWindow(), connector_);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.details();
}

bool WxDocumentUi::RunAppDetailsDialog() {
    // Once the frame has destroyed the dialog, the weak reference reads null and a new dialog is
    // made.
    if (!appDetailsDialog_) {
        appDetailsDialog_ = new CAppDetailsDlg(MainWindow());
    }
    return appDetailsDialog_->ShowModal() == wxID_OK;
}

std::optional<std::string> WxDocumentUi::AskSaveFilePath(const std::string& proposedName) {
    wxString wildcard = wxString::FromUTF8(document::SaveFilter);
    // Drops any doubled bar, so wx, which splits the wildcard on single bars, gets no empty entry.
    wildcard.Replace("||", "");
    wxFileDialog dialog(MainWindow(), "Save As", wxEmptyString,
                        wxString::FromUTF8(proposedName) + "." + document::DocumentExtension, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    wxFileName chosen(dialog.GetPath());
    // A name typed without an extension gets the document's extension, and a name with another
    // extension is kept as typed.
    if (!chosen.HasExt()) {
        chosen.SetExt(document::DocumentExtension);
    }
    return chosen.GetFullPath().utf8_string();
}

void WxDocumentUi::SetToolbarState(bool documentState) {
    if (DesignerFrame* frame = MainFrame()) {
        frame->SetToolbarState(documentState);
    }
}

void WxDocumentUi::OnDocumentClosed(bool hadCurrentDocument) {
    if (DesignerFrame* frame = MainFrame()) {
        frame->compileOutput().DropPane();
        // The bars are laid out again only when a document had been open.
        if (hadCurrentDocument) {
            frame->RelayoutBars();
        }
    }
}

void WxDocumentUi::AddToRecentFiles(const std::string& path) {
    Program().AddToRecentFileList(path);
}

void WxDocumentUi::OnTitleChanged(document::CStatewrightDoc& document) {
    // A document without a wx wrapper is skipped.
    if (WxStatewrightDoc* w = WxStatewrightDoc::Wrapping(&document)) {
        w->SyncTitle();
    }
}

}  // namespace vpx::app
