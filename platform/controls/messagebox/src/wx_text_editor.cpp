#include "wx_text_editor.h"

#include <wx/app.h>

namespace vpx::controls {

WxTextEditor::~WxTextEditor() {
    if (ctrl_) {
        ctrl_->Unbind(wxEVT_CHAR_HOOK, &WxTextEditor::OnKey, this);
        ctrl_->Unbind(wxEVT_KILL_FOCUS, &WxTextEditor::OnKillFocus, this);
        ctrl_->Destroy();
    }
}

bool WxTextEditor::Open(wxWindow* parent, const ole::Rect& rect, const std::string& text,
                        Done done) {
    if (parent == nullptr || ctrl_) {
        return false;
    }
    done_ = std::move(done);
    auto* ctrl = new wxTextCtrl(parent, wxID_ANY, wxString::FromUTF8(text),
                                wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                                wxTE_MULTILINE | wxTE_WORDWRAP, wxDefaultValidator,
                                "MessageTextEditor");  // the parent window owns it
    ctrl_ = ctrl;
    ctrl->Bind(wxEVT_CHAR_HOOK, &WxTextEditor::OnKey, this);
    ctrl->Bind(wxEVT_KILL_FOCUS, &WxTextEditor::OnKillFocus, this);
    ctrl->SetInsertionPointEnd();
    ctrl->SetFocus();
    return true;
}

void WxTextEditor::OnKey(wxKeyEvent& event) {
    // Escape goes on to the host, whose Escape closes the item in place, keeping the text.
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.ShiftDown()) {
        Finish();
    } else {
        event.Skip();
    }
}

void WxTextEditor::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // Leaving the field keeps the text, after the focus change has been handled.
    if (wxTheApp != nullptr) {
        wxWeakRef<wxTextCtrl> ctrl = ctrl_;
        wxTheApp->CallAfter([this, ctrl]() {
            if (ctrl && ctrl == ctrl_) {
                Finish();
            }
        });
    }
}

void WxTextEditor::Finish() {
    if (!ctrl_) {
        return;
    }
    wxTextCtrl* ctrl = ctrl_;
    ctrl_ = nullptr;
    ctrl->Unbind(wxEVT_CHAR_HOOK, &WxTextEditor::OnKey, this);
    ctrl->Unbind(wxEVT_KILL_FOCUS, &WxTextEditor::OnKillFocus, this);
    std::string text = ctrl->GetValue().utf8_string();
    const bool hadFocus = ctrl->HasFocus();
    ctrl->Hide();
    // This may run inside the text control's own key handler: destroy it once that is over,
    // and give the keyboard back to the host window it came from.
    if (wxTheApp != nullptr) {
        wxWeakRef<wxTextCtrl> gone(ctrl);
        wxWeakRef<wxWindow> host(ctrl->GetParent());
        wxTheApp->CallAfter([gone, host, hadFocus]() {
            if (gone) {
                gone->Destroy();
            }
            if (host && hadFocus) {
                host->SetFocus();
            }
        });
    } else {
        ctrl->Destroy();
    }
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) {
        done(std::move(text));
    }
}

}  // namespace vpx::controls
