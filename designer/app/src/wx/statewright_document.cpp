/*
 * Adapts the designer document to the wxWidgets document/view framework. Each wx callback forwards
 * to the wrapped CStatewrightDoc and, only when that call succeeds, updates the framework's
 * filename, saved flag and title. A registry of live wrappers lets code holding only the inner
 * document find its wrapper. The modified state lives in the inner document: IsModified reads it,
 * and Modify sets both it and the framework's flag.
 */
#include "statewright_document.h"

#include <wx/filename.h>

#include "vpx/app/startup.h"
#include "vpx/app/wx/designer_frame.h"
#include "vpx/document/app_state.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::app {

wxIMPLEMENT_DYNAMIC_CLASS(WxStatewrightDoc, wxDocument);

namespace {
// Each constructor adds its wrapper here and each destructor erases it, so Wrapping returns only
// objects that are still alive.
std::vector<WxStatewrightDoc*>& LiveDocuments() {
    static std::vector<WxStatewrightDoc*> docs;
    return docs;
}
}  // namespace

WxStatewrightDoc::WxStatewrightDoc() {
    LiveDocuments().push_back(this);
}

WxStatewrightDoc::~WxStatewrightDoc() {
    std::erase(LiveDocuments(), this);
}

// Linear search on the address of each wrapper's doc_ member; a document that no live wrapper
// holds, or null, gives nullptr.
WxStatewrightDoc* WxStatewrightDoc::Wrapping(const document::CStatewrightDoc* doc) {
    for (WxStatewrightDoc* w : LiveDocuments()) {
        if (&w->doc_ == doc) {
            return w;
        }
    }
    return nullptr;
}

bool WxStatewrightDoc::OnNewDocument() {
    if (!doc_.OnNewDocument()) {
        return false;
    }
    SetDocumentSaved(false);
    SyncTitle();
    return true;
}

bool WxStatewrightDoc::OnOpenDocument(const wxString& file) {
    const std::string path = file.utf8_string();
    if (!doc_.OnOpenDocument(path)) {
        return false;
    }
    doc_.SetPathName(path);
    // Views are not notified here; SyncTitle below notifies each view after the title is set.
    SetFilename(file, false);
    SetDocumentSaved(true);
    SyncTitle();
    UpdateAllViews();
    return true;
}

bool WxStatewrightDoc::OnSaveDocument(const wxString& file) {
    const std::string path = file.utf8_string();
    if (!doc_.OnSaveDocument(path)) {
        // Reported by the document; it keeps its unsaved changes.
        return false;
    }
    doc_.SetPathName(path);
    SetFilename(file, true);
    SetDocumentSaved(true);
    SyncTitle();
    Program().AddToRecentFileList(path);
    return true;
}

bool WxStatewrightDoc::OnCloseDocument() {
    // The flag closes the inner document once, however often the framework calls this; the base
    // close still runs on every call.
    if (!closed_) {
        closed_ = true;
        doc_.OnCloseDocument();
    }
    return wxDocument::OnCloseDocument();
}

bool WxStatewrightDoc::OnSaveModified() {
    doc_.EndInPlaceEdit();  // what was typed in place counts as a change
    if (!IsModified()) {
        return true;
    }
    // The framework's question, naming the file (or the title while there is none).
    std::string name =
        doc_.GetPathName().empty()
            ? doc_.GetTitle()
            : wxFileName(wxString::FromUTF8(doc_.GetPathName())).GetFullName().utf8_string();
    if (name.empty()) {
        name = "Untitled";
    }
    switch (ui::ShowMessage("Save changes to " + name + "?", StatewrightCaption, ui::Icon::Warning,
                            ui::Buttons::YesNoCancel)) {
        case ui::Answer::Yes:
            return Save();
        case ui::Answer::No:
            return true;
        // Cancel, or any other answer, returns false, which stops the close.
        default:
            return false;
    }
}

bool WxStatewrightDoc::Save() {
    // Save always writes (also an unchanged new document, which registers it).
    std::string path = doc_.GetPathName();
    // With no path yet, the document UI is asked for one; if there is no UI or the dialog is
    // cancelled, nothing is written and false is returned.
    if (path.empty()) {
        document::DocumentUi* ui = document::GetDocumentUi();
        std::optional<std::string> chosen =
            ui != nullptr ? ui->AskSaveFilePath(document::CurrentAppName) : std::nullopt;
        if (!chosen) {
            return false;
        }
        path = *chosen;
    }
    return OnSaveDocument(wxString::FromUTF8(path));
}

bool WxStatewrightDoc::IsModified() const {
    return doc_.IsModified();
}

void WxStatewrightDoc::Modify(bool modified) {
    doc_.SetModifiedFlag(modified);
    wxDocument::Modify(modified);
}

bool WxStatewrightDoc::DeleteContents() {
    doc_.DeleteContents();
    return true;
}

// The title is set first, so each view's OnChangeFilename builds its caption from the new title.
void WxStatewrightDoc::SyncTitle() {
    SetTitle(wxString::FromUTF8(doc_.GetTitle()));
    for (wxView* view : GetViewsVector()) {
        view->OnChangeFilename();
    }
}

}  // namespace vpx::app
