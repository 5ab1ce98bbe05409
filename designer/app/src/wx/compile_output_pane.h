// The compile output pane's windows: a child dialog with one read-only multi-line edit that shows
// the compile's lines in blue on white, and the frame manager that docks it, whose floating
// frame keeps the pane's caption with its toggle and close buttons.
#pragma once

#include <wx/aui/aui.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string_view>

namespace vpx::app {

inline constexpr int IDC_COMPILE_OUTPUT = 1075;

// A read-only edit with the pane's colours.
class CColorEdit : public wxTextCtrl {
  public:
    explicit CColorEdit(wxWindow* parent);
};

class CCompileOutputDlg : public wxPanel {
  public:
    explicit CCompileOutputDlg(wxWindow* parent);
    void SetText(std::string_view text);
    wxString GetText() const { return edit_->GetValue(); }

  private:
    CColorEdit* edit_;
};

// The main frame's manager of docked panes. A pane's toggle button (the caption's maximise
// face) reaches the main frame as wxEVT_AUI_PANE_MAXIMIZE, from the docked caption and from the
// caption of the pane's floating frame alike.
class CFrameManager : public wxAuiManager {
  public:
    CFrameManager();
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;

  private:
    void OnFramePaint(wxPaintEvent& event);
};

// A floating pane's frame: no title bar of its own, the pane's caption instead, so that the
// floating pane carries the same toggle and close buttons as the docked one. Dragging the
// caption moves the frame (and docks it where the owner shows its hint); a double-click on the
// caption or its toggle button asks the owner to dock the pane again.
class CFloatingPaneFrame : public wxAuiFloatingFrame {
  public:
    CFloatingPaneFrame(wxWindow* parent, wxAuiManager* owner, const wxAuiPaneInfo& pane);
    bool Show(bool show = true) override;

  private:
    wxWindow* PaneWindow();
    // Sends the toggle to the owner as its own docked caption would.
    void AskOwnerToToggle();
    void OnDoubleClick(wxMouseEvent& event);
};

}  // namespace vpx::app
