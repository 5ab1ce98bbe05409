/*
 * Starts and ends the designer application. InitInstance parses the command line and runs the
 * start-up checks, which may hand the given file to a running designer over the open-request
 * socket and end there. Otherwise it installs the clipboard, recent files, document template and
 * document UI. It then makes the main frame, listens for open requests, and opens the given file
 * or a new document. Documents come from CreateDesignerDocument, which attaches the view's child
 * frame to the main frame. OnExit tears these down, releasing the instance lock last.
 */
#include "vpx/app/wx/statewright_app.h"

#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/ipc.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "desktop_clipboard.h"
#include "main_frame.h"
#include "open_request_server.h"
#include "splash.h"
#include "statewright_document.h"
#include "statewright_view.h"
#include "vpx/admin/admin.h"
#include "vpx/app/command_line.h"
#include "vpx/app/open_request.h"
#include "vpx/app/shell_registration.h"
#include "vpx/app/startup.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/show.h"
#include "vpx/document/messages.h"
#include "vpx/editor/item_clipboard.h"
#include "vpx/registry.h"
#include "vpx/shared/captions.h"
#include "vpx/ui/wx_message.h"
#include "wx_document_ui.h"

namespace vpx::app {

// The document manager of the designer: frame titles "VPX Statewright - <application>", and the
// designer's own recent-file list.
class StatewrightDocManager : public wxDocManager {
  public:
    // Built without initialization; files for the history go to the application's own recent-file
    // list through AddFileToHistory.
    StatewrightDocManager() : wxDocManager(0, false) {}
    // Example: a document titled Traffic gives the caption, a dash and Traffic; with no document
    // or an empty title, the caption alone.
    wxString MakeFrameTitle(wxDocument* doc) override {
        wxString title = wxString::FromUTF8(StatewrightCaption);
        if (doc != nullptr && !doc->GetTitle().empty()) {
            title += " - " + doc->GetTitle();
        }
        return title;
    }
    void AddFileToHistory(const wxString& file) override {
        TheApp().AddToRecentFileList(file.utf8_string());
    }
};

namespace {

// Searches PATH entry by entry for an executable named program. Example: for /usr/bin::/bin it
// tries /usr/bin, skips the empty entry, then tries /bin. Without PATH the answer is false.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path dir(std::string(rest.substr(0, colon)));
        if (!dir.empty() && ::access((dir / program).c_str(), X_OK) == 0) {
            return true;
        }
        // With no colon left this was the last entry.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return false;
}

// The shell registration of ".sdg" documents, written at every start.
void RegisterShellFileTypes() {
    const std::filesystem::path dataHome = UserDataHome();
    const std::string program = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    ShellRegistrationResult result = RegisterDocumentType(dataHome, program);
    // The MIME database is rebuilt only when registration succeeded, changed the package and the
    // tool is found. It runs without waiting, so start-up goes on.
    if (result.ok && result.mimePackageChanged && OnPath("update-mime-database")) {
        wxString dir = wxString::FromUTF8((dataHome / "mime").string());
        wxExecute("update-mime-database \"" + dir + "\"", wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
    }
}

}  // namespace

CStatewrightApp& TheApp() {
    return wxGetApp();
}

CStatewrightApp::CStatewrightApp() = default;

CStatewrightApp::~CStatewrightApp() = default;

bool CStatewrightApp::OnInit() {
    return InitInstance();
}

bool CStatewrightApp::InitInstance() {
    SetAppName("statewright");
    SetAppDisplayName(wxString::FromUTF8(StatewrightCaption));
    ui::InstallWxMessageHandler();
    admin::CreateAdminDatabase();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i].utf8_string());
    }
    const CommandLineInfo commandLine = ParseCommandLine(args);
    const std::string socket = OpenRequestSocket(registry::registryFolder());

    startup_ = std::make_unique<ConfigStartupEnvironment>();
    if (!commandLine.fileName.empty()) {
        // The running designer opens the file this one was started for.
        const std::string file = std::filesystem::absolute(commandLine.fileName).string();
        // A running designer that is stopped or busy never answers: this one does not wait
        // for it longer than the limit.
        startup_->SetHandOff([socket, file] {
            // The lambda captures socket and file by value, because the start-up checks call it
            // later; HandOffWithin bounds its wait to HandOffAnswerWait.
            return HandOffWithin(HandOffAnswerWait, [&] { return SendOpenRequest(socket, file); });
        });
    }
    // An ended start-up leaves OnInit at once. After a hand-over it returns true, and OnRun then
    // returns 0 without a loop; otherwise false ends the program.
    if (const auto ended = RunStartupChecks(*startup_)) {
        // A successful hand-over is this designer's whole work; any other end is a failure.
        handedOver_ = ended->handedOver;
        return handedOver_;
    }
    clipboard_ = std::make_unique<DesktopClipboard>();
    editor::InstallClipboard(clipboard_.get());

    std::string unreadList;
    // An unreadable list is reported, and start-up goes on.
    if (recentFiles_.Load(&unreadList) != registry::Status::Ok) {
        document::Show(unreadList, ui::Icon::Error);
    }
    docManager_ = std::make_unique<StatewrightDocManager>();
    // The only template registered; CreateDesignerDocument takes it as the front of the list.
    new wxDocTemplate(docManager_.get(), wxString::FromUTF8(DocTemplateField(3).data()), "*.sdg",
                      wxEmptyString, "sdg", "Drafton", "Drafton View", CLASSINFO(WxStatewrightDoc),
                      CLASSINFO(CStatewrightView));
    documentUi_ = std::make_unique<WxDocumentUi>();
    document::SetDocumentUi(documentUi_.get());

    // The frame comes before the open-request server, whose callback opens documents into it and
    // raises it.
    m_pMainFrame = new CMainFrame(docManager_.get(), commandLine.showSplash);
    SetTopWindow(m_pMainFrame);
    RegisterShellFileTypes();
    // When the socket cannot be made, the server is null and the designer runs on without taking
    // requests.
    openRequests_ = StartOpenRequestServer(socket, [this](const std::string& path) {
        OpenDocumentFile(path);
        if (m_pMainFrame != nullptr) {
            m_pMainFrame->Raise();
        }
    });

    if (!commandLine.fileName.empty()) {
        // When the given file cannot be opened, start-up is finished, the frame destroyed, and
        // OnInit fails.
        if (OpenDocumentFile(commandLine.fileName) == nullptr) {
            FinishStartup(*startup_);
            m_pMainFrame->Destroy();
            return false;
        }
    } else {
        // The framework's first new-document request, which the document refuses quietly.
        OnFileNew();
    }
    m_pMainFrame->Show();
    m_pMainFrame->Raise();
    FinishStartup(*startup_);
    return true;
}

// True continues the main loop once a failure left by a handler was shown; otherwise the toolkit's
// handling decides.
bool CStatewrightApp::OnExceptionInMainLoop() {
    // A database or registry failure a handler left is shown, and the designer goes on.
    return document::ShowFailureLeftByHandler() || wxApp::OnExceptionInMainLoop();
}

int CStatewrightApp::OnRun() {
    return handedOver_ ? 0 : wxApp::OnRun();
}

int CStatewrightApp::OnExit() {
    // The server goes first, so no further open request is accepted during teardown.
    openRequests_.reset();
    // No data of the designer's items stays on the clipboard.
    if (clipboard_ != nullptr) {
        clipboard_->Empty();
        editor::InstallClipboard(nullptr);
        clipboard_.reset();
    }
    if (!handedOver_) {
        recentFiles_.Save();  // never loaded after a hand-over: the list is left as it is
    }
    // The document UI is uninstalled before it is destroyed, and the manager goes after it.
    document::SetDocumentUi(nullptr);
    documentUi_.reset();
    docManager_.reset();
    startup_.reset();  // releases the instance lock
    return wxApp::OnExit();
}

void CStatewrightApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                                      const wxChar* cond, const wxChar* msg) {
    // A toolkit assertion is reported on standard error, never in a window of its own.
    std::fprintf(stderr, "%s(%d): assertion \"%s\" failed in %s: %s\n",
                 wxString(file).utf8_string().c_str(), line, wxString(cond).utf8_string().c_str(),
                 wxString(func).utf8_string().c_str(), wxString(msg).utf8_string().c_str());
}

// Every application event passes the splash first; a press that closed it is consumed.
int CStatewrightApp::FilterEvent(wxEvent& event) {
    if (CStartupSplash::PreTranslateAppMessage(event)) {
        return Event_Processed;
    }
    return Event_Skip;
}

namespace {

// Creates the document with its view through the template, then defines it anew (path empty)
// or opens path. Null when refused; the document and its window are gone again then.
WxStatewrightDoc* CreateDesignerDocument(wxDocManager& manager, CMainFrame& frame,
                                         const std::string& path) {
    wxDocTemplate* temp = manager.GetTemplatesVector().front();
    const bool isNew = path.empty();
    const wxString file = wxString::FromUTF8(path);
    // wxDOC_SILENT for an existing file; the document is defined or opened explicitly below.
    wxDocument* doc = temp->CreateDocument(file, isNew ? wxDOC_NEW : wxDOC_SILENT);
    if (doc == nullptr) {
        return nullptr;
    }
    doc->SetDocumentName(temp->GetDocumentName());
    doc->SetDocumentTemplate(temp);
    if (!(isNew ? doc->OnNewDocument() : doc->OnOpenDocument(file))) {
        // Marked unmodified, so that deleting its views takes it for saved; deleting the last view
        // takes the document with it.
        doc->Modify(false);
        doc->DeleteAllViews();
        return nullptr;
    }
    auto* designer = static_cast<WxStatewrightDoc*>(doc);
    // The first view's child frame becomes the main frame's middle, with the document menus.
    if (auto* view = dynamic_cast<CStatewrightView*>(doc->GetFirstView())) {
        frame.AttachChildFrame(view->childFrame());
        view->Activate(true);
    }
    designer->SyncTitle();
    return designer;
}

}  // namespace

void CStatewrightApp::OnFileNew() {
    if (m_pMainFrame == nullptr) {
        return;
    }
    CreateDesignerDocument(*docManager_, *m_pMainFrame, std::string());
}

void CStatewrightApp::OnFileOpen() {
    // Cleared first, so a cancelled dialog leaves no last opened document.
    m_pLastOpenedDocument = nullptr;
    document::DocumentOpenMode = document::OpenModeOpen;
    wxFileDialog dialog(m_pMainFrame, "Open", wxEmptyString, wxEmptyString,
                        "Statewright (*.sdg)|*.sdg", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    m_strLastOpenedPath = dialog.GetPath().utf8_string();
    document::CurrentAppName.clear();
    m_pLastOpenedDocument = OpenDocumentFile(m_strLastOpenedPath);
}

document::CStatewrightDoc* CStatewrightApp::OpenDocumentFile(const std::string& path) {
    if (m_pMainFrame == nullptr || path.empty()) {
        return nullptr;
    }
    // Made absolute, so the open-document check and the recent list compare one form of the path.
    const std::string full = wxFileName(wxString::FromUTF8(path)).GetAbsolutePath().utf8_string();
    // The open document already is this file: nothing to open.
    for (wxDocument* doc : docManager_->GetDocumentsVector()) {
        auto* w = dynamic_cast<WxStatewrightDoc*>(doc);
        // A document already open for this path is returned as it is and not added to the recent
        // list again.
        if (w != nullptr && w->doc().GetPathName() == full) {
            return &w->doc();
        }
    }
    WxStatewrightDoc* doc = CreateDesignerDocument(*docManager_, *m_pMainFrame, full);
    if (doc == nullptr) {
        return nullptr;
    }
    // Only files that opened join the recent list.
    AddToRecentFileList(full);
    return &doc->doc();
}

void CStatewrightApp::ReleaseWindows() {
    if (documentUi_) {
        documentUi_->DestroyWindows();
    }
}

void CStatewrightApp::AddToRecentFileList(const std::string& path) {
    // Saved at each addition, then the File menu's entries are rebuilt.
    recentFiles_.Add(path);
    recentFiles_.Save();
    if (m_pMainFrame != nullptr) {
        m_pMainFrame->RefreshRecentFiles();
    }
}

DesignerFrame* CStatewrightApp::MainFrame() {
    return m_pMainFrame;
}

void CStatewrightApp::MainFrameDestroyed(const DesignerFrame* frame) {
    // Cleared only for the frame held, so another frame's destruction leaves it.
    if (frame == m_pMainFrame) {
        m_pMainFrame = nullptr;
    }
}

int RunStatewright(int argc, char** argv) {
    return wxEntry(argc, argv);
}

}  // namespace vpx::app

// Defines no main; RunStatewright enters the toolkit through wxEntry.
wxIMPLEMENT_APP_NO_MAIN(vpx::app::CStatewrightApp);
