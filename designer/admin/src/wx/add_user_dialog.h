// "Add New User": three edits and "&Add", which adds one user at a time until "&Done".
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

namespace vpx::admin {

class CAddUserDlg : public wxDialog {
  public:
    enum { IDC_FIRST_NAME = 1041, IDC_MOBILE_NO = 1042, IDC_LAST_NAME = 1043 };

    explicit CAddUserDlg(wxWindow* parent);

    // Shows the members in the edits and checks that a configuration database is recorded;
    // false (the message has been shown) when the dialog is to close.
    bool OnInitDialog();

  private:
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* firstName_;
    wxTextCtrl* lastName_;
    wxTextCtrl* mobileNo_;
};

}  // namespace vpx::admin
