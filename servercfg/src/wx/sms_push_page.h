#pragma once

#include <wx/checkbox.h>

#include "config_page.h"
#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

// "SMS Push": the push switch, its polling, expiry and pull factor, and keeping sent messages.
class CSmsPush : public ConfigPage {
  public:
    CSmsPush(wxWindow* parent, SmsPushSettings& values);

    void ShowValues() override;
    bool TakeValues() override;

  private:
    SmsPushSettings& values_;
    wxCheckBox* smsPush_;
    wxCheckBox* storePushedMessages_;
    wxTextCtrl* pollInterval_;
    wxTextCtrl* expiryTime_;
    wxTextCtrl* pullFactor_;
};

}  // namespace vpx::servercfg
