// "Delete Users": the users of the configuration database, several of which can be deleted at
// once. Holds the shared administration connection open while it runs.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>

#include "vpx/admin/delete_users.h"

namespace vpx::admin {

class CDeleteUsersDlg : public wxDialog {
  public:
    enum { IDC_USER_LIST = 1045, IDC_DELETE = 1039 };

    CDeleteUsersDlg(wxWindow* parent, odbc::Connection& database);

    // Fills the list; false (the message has been shown) when the dialog is to close.
    bool OnInitDialog();

  private:
    void OnDelete(wxCommandEvent& event);
    void SelectFirstRow();
    std::vector<long> SelectedRows() const;
    UserRow RowAt(long row) const;

    DeleteUsers users_;
    wxListCtrl* list_;
};

}  // namespace vpx::admin
