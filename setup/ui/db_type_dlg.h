// The engine dialog: Oracle, SQL Server or Access, and whether the database already exists.
#pragma once

#include <wx/dialog.h>

#include "vpx/setup/setup_view.h"

class wxCheckBox;
class wxRadioButton;

namespace vpx::setup {

class CDbTypeDlg : public wxDialog {
  public:
    explicit CDbTypeDlg(wxWindow* parent);
    EngineChoice choice() const { return {engine_, alreadyExists_}; }

  private:
    void OnEngine(Engine engine);
    void OnOk(wxCommandEvent& event);

    Engine engine_ = Engine::Oracle;
    bool alreadyExists_ = false;
    wxRadioButton* oracle_ = nullptr;
    wxRadioButton* sqlServer_ = nullptr;
    wxRadioButton* access_ = nullptr;
    wxCheckBox* exists_ = nullptr;
};

}  // namespace vpx::setup
