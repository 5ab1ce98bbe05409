// "Compiled Applications": the picker of the provisioning dialog's Grant Application. Its OK
// provisions the selected application to the user ProvisionUser.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>

namespace vpx::admin {

class CCompiledAppsDlg : public wxDialog {
  public:
    enum { IDC_COMPILED_LIST = 1051 };

    explicit CCompiledAppsDlg(wxWindow* parent);
    void OnInitDialog();

  private:
    void OnOK(wxCommandEvent& event);
    void SelectFirstRow();

    wxListCtrl* list_;
};

}  // namespace vpx::admin
