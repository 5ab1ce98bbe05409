// The designer's application object: start-up checks, document template, main frame, shell
// registration and the command line; the application-level File New and File Open.
#pragma once

#include <wx/ipc.h>  // wxServer is a macro for the platform's server class

#include <wx/app.h>

#include <memory>
#include <string>

#include "vpx/app/config_startup_environment.h"
#include "vpx/app/recent_files.h"
#include "vpx/app/wx/designer_frame.h"

class wxDocManager;

namespace vpx::document {
class CStatewrightDoc;
}

namespace vpx::app {

class CMainFrame;
class DesktopClipboard;
class StatewrightDocManager;
class WxDocumentUi;

class CStatewrightApp : public wxApp, public DesignerProgram {
  public:
    CStatewrightApp();
    ~CStatewrightApp() override;

    bool OnInit() override;                    // InitInstance
    // The main loop; none after a hand-over, which ends the program with status 0.
    int OnRun() override;
    int OnExit() override;                     // ExitInstance
    int FilterEvent(wxEvent& event) override;  // the splash takes the first key or click
    // A database error that a dialog or command left unhandled is shown and its transaction
    // rolled back; the program goes on.
    bool OnExceptionInMainLoop() override;
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    // DesignerProgram
    void OnFileNew() override;
    void OnFileOpen() override;
    document::CStatewrightDoc* OpenDocumentFile(const std::string& path) override;
    void AddToRecentFileList(const std::string& path) override;
    RecentFileList& recentFiles() override { return recentFiles_; }
    void ReleaseWindows() override;
    DesignerFrame* MainFrame() override;
    void MainFrameDestroyed(const DesignerFrame* frame) override;

    CMainFrame* m_pMainFrame = nullptr;
    std::string m_strLastOpenedPath;
    document::CStatewrightDoc* m_pLastOpenedDocument = nullptr;

  private:
    bool InitInstance();

    std::unique_ptr<ConfigStartupEnvironment> startup_;
    std::unique_ptr<StatewrightDocManager> docManager_;
    std::unique_ptr<WxDocumentUi> documentUi_;
    RecentFileList recentFiles_;
    std::unique_ptr<DesktopClipboard> clipboard_;
    std::unique_ptr<wxServer> openRequests_;  // documents handed over by designers started later
    bool handedOver_ = false;  // this designer's document went to the one already running
};

CStatewrightApp& TheApp();

// The program: runs the designer's application object.
int RunStatewright(int argc, char** argv);

}  // namespace vpx::app

wxDECLARE_APP(vpx::app::CStatewrightApp);
