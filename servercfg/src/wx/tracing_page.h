#pragma once

#include <wx/checkbox.h>

#include "config_page.h"
#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

// "VPX Tracing": the one tracing switch.
class CTracingDlg : public ConfigPage {
  public:
    CTracingDlg(wxWindow* parent, TraceSettings& values);

    void ShowValues() override;
    bool TakeValues() override;

  private:
    TraceSettings& values_;
    wxCheckBox* tracing_;
};

}  // namespace vpx::servercfg
