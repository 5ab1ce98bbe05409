#include "generation_progress_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "vpx/setup/texts.h"

namespace vpx::setup {

namespace {
constexpr int CancelId = 1006;
}

CGenerationProgressDlg::CGenerationProgressDlg(int captionId)
    : captionId_(captionId == 0 ? IdsGenerating : captionId) {}

CGenerationProgressDlg::~CGenerationProgressDlg() {
    if (owner_ != nullptr && disabledOwner_) {
        owner_->Enable();
    }
}

bool CGenerationProgressDlg::Create(wxWindow* parent) {
    owner_ = parent != nullptr ? parent : wxTheApp->GetTopWindow();
    previousFocus_ = wxWindow::FindFocus();
    if (owner_ != nullptr && owner_->IsEnabled()) {
        owner_->Disable();
        disabledOwner_ = true;
    }
    if (!wxDialog::Create(parent, 103, CaptionText(captionId_))) {
        if (disabledOwner_) {
            owner_->Enable();
            disabledOwner_ = false;
        }
        return false;
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1005, ""), 0, wxEXPAND | wxALL, 8);
    gauge_ = new wxGauge(this, 1003, 100, wxDefaultPosition, wxSize(320, -1));
    top->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
    // The percentage keeps the room of the whole line: a text that sized itself to each new
    // percentage would be painted by the step before it is laid out, cut to the old room.
    percent_ = new wxStaticText(this, 1004, ProgressBar::InitialText(), wxDefaultPosition,
                                wxDefaultSize, wxST_NO_AUTORESIZE);
    top->Add(percent_, 0, wxEXPAND | wxALL, 8);
    // Not wxID_CANCEL: the main dialog's Escape looks its own Cancel up among its children.
    top->Add(new wxButton(this, CancelId, "Cancel"), 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);
    gauge_->SetValue(0);
    // Cancel only notes the wish; the schema work goes on to its end.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_BUTTON, &CGenerationProgressDlg::OnCancelButton, this, CancelId);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        event.Veto();
        OnCancel();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            OnCancel();
        } else if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER) {
            event.Skip();
        }
    });
    CentreOnParent();
    Show();
    Update();
    return true;
}

void CGenerationProgressDlg::SetStep(int step) {
    bar_.SetStep(step);
}

void CGenerationProgressDlg::StepIt() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        while (loop->Pending()) {
            loop->Dispatch();
        }
    }
    wxTheApp->ProcessPendingEvents();
    std::string text = bar_.StepIt();
    gauge_->SetValue(bar_.position());
    if (percent_->GetLabel() != text) {
        percent_->SetLabel(text);
    }
    Update();
}

bool CGenerationProgressDlg::Destroy() {
    if (owner_ != nullptr && disabledOwner_) {
        owner_->Enable();
        disabledOwner_ = false;
    }
    // Give the keyboard back to the owner, else its keys go to this window while it waits to
    // be deleted.
    if (previousFocus_) {
        previousFocus_->SetFocus();
    } else if (owner_ != nullptr) {
        owner_->SetFocus();
    }
    return wxDialog::Destroy();
}

void CGenerationProgressDlg::OnCancelButton(wxCommandEvent&) {
    OnCancel();
}

void CGenerationProgressDlg::OnCancel() {
    cancelled_ = true;
}

}  // namespace vpx::setup
