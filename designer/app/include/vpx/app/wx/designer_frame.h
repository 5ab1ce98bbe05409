// What the document's windows need of the main frame and of the application object. Both
// implement these, so the windows below them never include them: the program's files include
// each other in one direction only (application object, then main frame, then the view, the
// document and their dialogs).
#pragma once

#include <string>

class wxFrame;
class wxWindow;

namespace vpx::document {
class CStatewrightDoc;
}

namespace vpx::app {

class CChildFrame;
class CompileOutput;
class RecentFileList;

class DesignerFrame {
  public:
    virtual wxFrame& Window() = 0;
    // Toolbar button states of the no-document (false) and document (true) states.
    virtual void SetToolbarState(bool documentState) = 0;
    // The diagram view's tool buttons: releases every tool and presses id.
    virtual void PressToolButton(int id) = 0;
    // "Set initial state" shown (true) or its greyed twin shown in its place (false).
    virtual void ShowInitialStateButton(bool enabled) = 0;
    // Shows a document's window in the middle of the frame or takes it away.
    virtual void AttachChildFrame(CChildFrame* child) = 0;
    virtual void DetachChildFrame(CChildFrame* child) = 0;
    // The compile output pane.
    virtual void AppendCompileOutput(std::string line) = 0;
    virtual void ShowCompileOutput() = 0;
    virtual void CloseCompileOutput() = 0;
    virtual CompileOutput& compileOutput() = 0;
    virtual void RelayoutBars() = 0;

  protected:
    ~DesignerFrame() = default;
};

class DesignerProgram {
  public:
    // The application's File New and File Open (used while no document is open).
    virtual void OnFileNew() = 0;
    virtual void OnFileOpen() = 0;
    // Opens path as the document; null when it was refused or failed.
    virtual document::CStatewrightDoc* OpenDocumentFile(const std::string& path) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    virtual RecentFileList& recentFiles() = 0;
    // The main frame is closing: the windows kept for the whole run go with it.
    virtual void ReleaseWindows() = 0;
    // The main frame; null before it is made and after it is destroyed.
    virtual DesignerFrame* MainFrame() = 0;
    virtual void MainFrameDestroyed(const DesignerFrame* frame) = 0;

  protected:
    ~DesignerProgram() = default;
};

// The running program's application object.
DesignerProgram& Program();

// Its main frame, or null.
DesignerFrame* MainFrame();
// The main frame as the parent of a dialog, or null.
wxWindow* MainWindow();

}  // namespace vpx::app
