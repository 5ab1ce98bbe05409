// The progress display: a modeless dialog over the disabled main dialog while schema work runs.
#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "vpx/setup/progress.h"

class wxGauge;
class wxStaticText;

namespace vpx::setup {

class CGenerationProgressDlg : public wxDialog {
  public:
    // `captionId` 0 keeps 104.
    explicit CGenerationProgressDlg(int captionId = 0);
    ~CGenerationProgressDlg() override;

    // Disables the owner (the parent, else the main window) and shows the dialog. False, with
    // the owner enabled again, when the window cannot be made.
    bool Create(wxWindow* parent);
    void SetStep(int step);
    // Serves pending events first, so the windows repaint, then advances the bar.
    void StepIt();
    bool Destroy() override;
    bool cancelled() const { return cancelled_; }

  private:
    void OnCancel();
    void OnCancelButton(wxCommandEvent& event);

    int captionId_;
    ProgressBar bar_;
    wxGauge* gauge_ = nullptr;
    wxStaticText* percent_ = nullptr;
    wxWindow* owner_ = nullptr;
    wxWeakRef<wxWindow> previousFocus_;
    bool disabledOwner_ = false;
    bool cancelled_ = false;
};

// The display as the schema operations see it: closing it destroys the window.
class WxProgressDisplay : public ProgressDisplay {
  public:
    explicit WxProgressDisplay(CGenerationProgressDlg* dialog) : dialog_(dialog) {}
    ~WxProgressDisplay() override { dialog_->Destroy(); }
    void StepIt() override { dialog_->StepIt(); }

  private:
    CGenerationProgressDlg* dialog_;
};

}  // namespace vpx::setup
