// The main dialog: the data source, the administrator's login and the demonstration switch,
// with Back, Create, Remove, Exit and About. Its logic is DbManager's.
#pragma once

#include <wx/dialog.h>

#include <optional>

#include "vpx/setup/db_manager.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;

namespace vpx::setup {

class CDbManageDlg : public wxDialog, public SetupView {
  public:
    CDbManageDlg();

    // The engine dialog loop of start-up; false when it was cancelled or the registry store
    // could not be used.
    bool Initialise() { return manager_.Initialise(); }
    // The program's exit status: a failure once the registry store could not be used.
    int ExitCode() const { return manager_.storeUnusable() ? 1 : 0; }

    ConnectionFields ReadFields() override;
    void ApplyFieldSetup(const FieldSetup& setup) override;
    void ClearConnectionFields() override;
    std::optional<EngineChoice> RunEngineDialog() override;
    std::optional<std::string> RunInstallDirDialog() override;
    std::unique_ptr<ProgressDisplay> CreateProgress(int captionId, int step) override;

  private:
    void BuildControls();
    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    wxWindow* DialogParent();

    DbManager manager_;
    wxTextCtrl* dsn_ = nullptr;
    wxTextCtrl* user_ = nullptr;
    wxTextCtrl* password_ = nullptr;
    wxCheckBox* demo_ = nullptr;
    wxButton* remove_ = nullptr;
};

// The About box.
void ShowAboutBox(wxWindow* parent);

}  // namespace vpx::setup
