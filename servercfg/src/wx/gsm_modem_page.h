#pragma once

#include <wx/choice.h>

#include "config_page.h"
#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

// "GSM Modem": the SMS centre's number, the modem's baud rate and the port it is connected to.
class CGSMModemDlg : public ConfigPage {
  public:
    CGSMModemDlg(wxWindow* parent, GsmSettings& values);

    void ShowValues() override;
    bool TakeValues() override;

  private:
    GsmSettings& values_;
    wxTextCtrl* smscAddress_;
    wxChoice* baudRate_;
    wxTextCtrl* serialPort_;
};

}  // namespace vpx::servercfg
