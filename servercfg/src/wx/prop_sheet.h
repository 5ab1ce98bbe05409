#pragma once

#include <wx/bookctrl.h>
#include <wx/propdlg.h>

#include <vector>

#include "config_page.h"

namespace vpx::servercfg {

// The modal property sheet: a tab per page, OK and Cancel, no Apply. A page takes its values
// back when the user leaves it and when OK is pressed on it; a refused page keeps the user.
class CPropSheet : public wxPropertySheetDialog {
  public:
    explicit CPropSheet(const wxString& caption);

    void AddConfigPage(ConfigPage* page, const wxString& tab);
    // Sizes the sheet to its pages and shows the first one.
    void FinishPages();

  private:
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnOk(wxCommandEvent& event);

    std::vector<ConfigPage*> pages_;  // owned by the book control
};

}  // namespace vpx::servercfg
