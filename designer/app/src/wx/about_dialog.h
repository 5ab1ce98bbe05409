// The About box of the Help menu.
#pragma once

#include <wx/dialog.h>

namespace vpx::app {

class CAboutDlg : public wxDialog {
  public:
    explicit CAboutDlg(wxWindow* parent);
};

}  // namespace vpx::app
