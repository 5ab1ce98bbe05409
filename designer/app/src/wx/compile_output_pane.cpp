#include "compile_output_pane.h"

#include <wx/aui/dockart.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

namespace vpx::app {

CColorEdit::CColorEdit(wxWindow* parent)
    : wxTextCtrl(parent, IDC_COMPILE_OUTPUT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxVSCROLL | wxTE_DONTWRAP) {
    SetForegroundColour(wxColour(0, 0, 255));
    SetBackgroundColour(wxColour(255, 255, 255));
    SetDefaultStyle(wxTextAttr(wxColour(0, 0, 255), wxColour(255, 255, 255)));
}

CCompileOutputDlg::CCompileOutputDlg(wxWindow* parent)
    : wxPanel(parent, wxID_ANY), edit_(new CColorEdit(this)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(edit_, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // Escape in the pane leaves it alone.
    edit_->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        if (e.GetKeyCode() != WXK_ESCAPE) {
            e.Skip();
        }
    });
}

void CCompileOutputDlg::SetText(std::string_view text) {
    // The compile ends its lines with "\r\n"; the edit wants plain line breaks.
    wxString value = wxString::FromUTF8(text.data(), text.size());
    value.Replace("\r\n", "\n");
    edit_->SetValue(value);
}

CFrameManager::CFrameManager() {
    // Ahead of the manager's own paint of the frame.
    Bind(wxEVT_PAINT, &CFrameManager::OnFramePaint, this);
}

void CFrameManager::OnFramePaint(wxPaintEvent& event) {
    // The toolkit paints the frame beneath each repaint of a pane's window. What the manager
    // draws (the background, sashes, borders and captions) lies around the panes' windows, so
    // a paint wholly under one of them shows none of it: a scroll step of the diagram would
    // clear its whole area once more, for nothing.
    wxWindow* frame = GetManagedWindow();
    const wxRect update = frame->GetUpdateRegion().GetBox();
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        const wxWindow* window = pane.window;
        if (pane.IsShown() && window != nullptr && window->IsShown() &&
            window->GetParent() == frame && window->GetRect().Contains(update)) {
            wxPaintDC dc(frame);
            return;
        }
    }
    event.Skip();
}

wxAuiFloatingFrame* CFrameManager::CreateFloatingFrame(wxWindow* parent,
                                                       const wxAuiPaneInfo& pane) {
    return new CFloatingPaneFrame(parent, this, pane);
}

CFloatingPaneFrame::CFloatingPaneFrame(wxWindow* parent, wxAuiManager* owner,
                                       const wxAuiPaneInfo& pane)
    // Without wxCAPTION the frame draws no title of its own: the pane's caption stands there.
    : wxAuiFloatingFrame(
          parent, owner, pane, wxID_ANY,
          wxRESIZE_BORDER | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxCLIP_CHILDREN) {
    // The caption's buttons come from the inner manager, which is this frame's first handler.
    Bind(wxEVT_AUI_PANE_MAXIMIZE, [this](wxAuiManagerEvent& event) {
        event.Veto();
        AskOwnerToToggle();
    });
    Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
        // The owner hides the floating pane as it does for any closed floating frame.
        event.Veto();
        CallAfter([this] { Close(); });
    });
    Bind(wxEVT_LEFT_DCLICK, &CFloatingPaneFrame::OnDoubleClick, this);
}

wxWindow* CFloatingPaneFrame::PaneWindow() {
    wxAuiPaneInfoArray& panes = GetAuiManager().GetAllPanes();
    return panes.IsEmpty() ? nullptr : panes.Item(0).window;
}

bool CFloatingPaneFrame::Show(bool show) {
    // The owner hands over the pane (without its caption) before it shows the frame.
    if (show) {
        if (wxWindow* window = PaneWindow()) {
            const wxAuiPaneInfo& owned = GetOwnerManager()->GetPane(window);
            GetAuiManager()
                .GetPane(window)
                .CaptionVisible(true)
                .Caption(owned.caption)
                .CloseButton(owned.HasCloseButton())
                .MaximizeButton(owned.HasMaximizeButton());
            GetAuiManager().Update();
        }
    }
    return wxAuiFloatingFrame::Show(show);
}

void CFloatingPaneFrame::AskOwnerToToggle() {
    wxWindow* window = PaneWindow();
    wxAuiManager* owner = GetOwnerManager();
    if (window == nullptr || owner == nullptr || owner->GetManagedWindow() == nullptr) {
        return;
    }
    wxAuiManagerEvent toggle(wxEVT_AUI_PANE_MAXIMIZE);
    toggle.SetManager(owner);
    toggle.SetPane(&owner->GetPane(window));
    owner->GetManagedWindow()->GetEventHandler()->ProcessEvent(toggle);
}

void CFloatingPaneFrame::OnDoubleClick(wxMouseEvent& event) {
    wxWindow* window = PaneWindow();
    const int caption = GetAuiManager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    if (window == nullptr || event.GetPosition().y >= window->GetPosition().y ||
        event.GetPosition().y < window->GetPosition().y - caption) {
        event.Skip();
        return;
    }
    AskOwnerToToggle();
}

}  // namespace vpx::app
