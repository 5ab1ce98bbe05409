// "User Application Provisioning": the users, the applications provisioned to the selected one
// (his default application in red), and Grant, Revoke and Make Default.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <optional>
#include <string>

#include "vpx/admin/user_provisioning.h"

namespace vpx::admin {

// The provisioning dialog while it runs; the picker adds a granted application to its list.
extern wxWindow* ProvisioningDlgWindow;

class CUserProvisioningDlg : public wxDialog {
  public:
    enum {
        IDC_USER_LIST = 1046,
        IDC_APP_LIST = 1047,
        IDC_REVOKE = 1048,
        IDC_MAKE_DEFAULT = 1049,
        IDC_GRANT = 1050,
    };

    CUserProvisioningDlg(wxWindow* parent, odbc::Connection& database);
    ~CUserProvisioningDlg() override;

    // Fills the lists; false (the message has been shown) when the dialog is to close.
    bool OnInitDialog();

  private:
    void OnGrantApplication(wxCommandEvent& event);
    void OnRevokeApplication(wxCommandEvent& event);
    void OnMakeDefault(wxCommandEvent& event);
    void OnUserSelectionChanged(wxListEvent& event);
    void OnClickUserList();
    void FindDefaultApp();
    void UpdateButtons();
    // Red for the default application's row, black for the others.
    void PaintDefaultRow();

    // The selected user's row with his key; none when no user is selected.
    std::optional<UserRow> SelectedUser() const;
    std::optional<std::string> SelectedAppName() const;
    void SelectUser(long row);

    UserProvisioning provisioning_;
    wxListCtrl* users_;
    wxListCtrl* apps_;
    wxButton* grant_;
    wxButton* revoke_;
    wxButton* makeDefault_;
    bool refillPending_ = false;
};

}  // namespace vpx::admin
