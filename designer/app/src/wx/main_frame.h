// The designer's main frame: the menus of both states, the toolbar with its two button sets,
// the status bar, the document window in the middle and the compile output pane docked at the
// bottom, file drop, and the close and exit paths.
#pragma once

#include <wx/docview.h>

#include <memory>
#include <set>
#include <string>

#include "compile_output_pane.h"
#include "vpx/app/compile_output.h"
#include "vpx/app/wx/designer_frame.h"

class wxTextCtrl;
class wxToolBarToolBase;

namespace vpx::app {

class CChildFrame;

class CMainFrame : public wxDocParentFrame, public CompileOutputPaneHost, public DesignerFrame {
  public:
    CMainFrame(wxDocManager* manager, bool showSplash);
    ~CMainFrame() override;

    // DesignerFrame
    wxFrame& Window() override { return *this; }
    void SetToolbarState(bool documentState) override;
    void PressToolButton(int id) override;
    void ShowInitialStateButton(bool enabled) override;
    // The document menu comes with a document's window, the no-document menu once none is left.
    void AttachChildFrame(CChildFrame* child) override;
    void DetachChildFrame(CChildFrame* child) override;
    // The recent-file entries of the File menu changed.
    void RefreshRecentFiles();

    // The compile output pane.
    void AppendCompileOutput(std::string line) override { compileOutput_.Append(std::move(line)); }
    void ShowCompileOutput() override { compileOutput_.Show(); }
    void CloseCompileOutput() override;
    CompileOutput& compileOutput() override { return compileOutput_; }
    CCompileOutputDlg* compileOutputDialog() const { return compileDlg_; }

    // CompileOutputPaneHost
    bool CreatePane(std::string_view text) override;
    void DestroyPane() override;
    bool HasPane() const override { return compileDlg_ != nullptr; }

    bool documentState() const { return documentState_; }
    wxAuiManager& aui() { return aui_; }
    void RelayoutBars() override;

  private:
    void CreateBars();
    void BuildToolbar();
    // keepLive: the same document's menus again (the recent-file list changed), with the
    // entries that the view had switched live.
    void InstallMenuBar(bool document, bool keepLive = false);
    void BindCommands();
    void UpdateIndicators();

    void OnClose(wxCloseEvent& event);
    void OnAppExit(wxCommandEvent&);
    void OnFileNew(wxCommandEvent&);
    void OnFileOpen(wxCommandEvent&);
    void OnFileClose(wxCommandEvent&);
    void OnFileSave(wxCommandEvent&);
    void OnFileSaveAs(wxCommandEvent&);
    void OnRecentFile(wxCommandEvent& event);
    void OnAbout(wxCommandEvent&);
    void OnViewToolbar(wxCommandEvent&);
    void OnViewStatusBar(wxCommandEvent&);
    void OnAdminCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnDropFiles(const wxArrayString& files);
    void OnDoubleClick(wxMouseEvent& event);
    // The pane's toggle button, from its docked or its floating caption.
    void OnPaneToggle(wxAuiManagerEvent& event);
    // Floats the docked compile pane where it stands, or docks the floating one again.
    void ToggleCompilePane();

  public:
    // Whether `at` (frame client coordinates) lies on the docked compile pane's gripper.
    bool OnCompilePaneGripper(wxPoint at);

  private:
    CFrameManager aui_;
    wxWindow* workspace_ = nullptr;  // the empty middle while no document is open
    CChildFrame* child_ = nullptr;
    CCompileOutputDlg* compileDlg_ = nullptr;
    CompileOutput compileOutput_;
    bool documentState_ = false;
    int pressedTool_ = 0;  // the pressed tool button while a document is open
    bool initialStateShown_ = false;
    // The initial-state button not on the toolbar while a document is open.
    std::unique_ptr<wxToolBarToolBase> spareInitialStateTool_;
    bool documentMenu_ = false;
    std::set<int> handled_;  // commands with a handler: enabled when shown
    long lastIndicatorUpdate_ = 0;
};

}  // namespace vpx::app
