#pragma once

#include <wx/checkbox.h>

#include "config_page.h"
#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

// "Application Manager": sessions, automatic reload, the emulator and the termination message.
class CAppManDlg : public ConfigPage {
  public:
    CAppManDlg(wxWindow* parent, AppManSettings& values);

    void ShowValues() override;
    bool TakeValues() override;

  private:
    AppManSettings& values_;
    wxTextCtrl* sessionTimeout_;
    wxTextCtrl* maxSessions_;
    wxCheckBox* reload_;
    wxTextCtrl* reloadPeriod_;
    wxCheckBox* emulator_;
    wxCheckBox* sessionTerminationMessage_;
};

}  // namespace vpx::servercfg
