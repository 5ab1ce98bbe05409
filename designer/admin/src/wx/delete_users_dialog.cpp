/*
 * Implements the "Delete Users" dialog over a given ODBC connection. users_ loads the rows and
 * performs deletions, and a multi-selection report list shows first name, last name and mobile
 * number. OnInitDialog either ends before showing (Close), shows an empty list without columns
 * (NoColumns) or fills the list. Delete turns the selected rows into UserRows, passes them to
 * users_.Delete and removes from the list as many rows as the outcome reports removed.
 * RunDeleteUsersDlg opens the admin database before the dialog and closes it after.
 */
#include "delete_users_dialog.h"
#include "list_columns.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <cstddef>

#include "dialog_icon.h"
#include "vpx/admin/admin.h"
#include "vpx/odbc/connection.h"

namespace vpx::admin {
namespace {

// Column captions with their widths in pixels.
constexpr std::array<ListColumn, 3> Columns{
    {{"First Name", 150}, {"Last Name", 150}, {"Mobile No", 100}}};

}  // namespace

CDeleteUsersDlg::CDeleteUsersDlg(wxWindow* parent, odbc::Connection& database)
    : wxDialog(parent, wxID_ANY, "Delete Users"), users_(database) {
    UseProgramIcon(*this, parent);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Without wxLC_SINGLE_SEL several rows can be selected and deleted at once.
    list_ = new wxListCtrl(this, IDC_USER_LIST, wxDefaultPosition, wxSize(420, 240),
                           wxLC_REPORT | wxBORDER_SUNKEN);
    top->Add(list_, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* remove = new wxButton(this, IDC_DELETE, "Delete");
    remove->SetDefault();
    buttons->Add(remove, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Done"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CDeleteUsersDlg::OnDelete, this, IDC_DELETE);
}

bool CDeleteUsersDlg::OnInitDialog() {
    UserList users = users_.Load();
    if (users.outcome == UserList::Outcome::Close) {
        return false;
    }
    if (users.outcome == UserList::Outcome::NoColumns) {
        return true;
    }
    AddListColumns(*list_, Columns);
    for (const UserRow& user : users.rows) {
        // Each row is inserted at index 0, so users appear in reverse of the order Load returns
        // them.
        InsertUserRow(*list_, 0, user);
    }
    FitListColumns(*list_, Columns);
    list_->SetFocus();
    SelectFirstRow();
    return true;
}

void CDeleteUsersDlg::SelectFirstRow() {
    if (list_->GetItemCount() > 0) {
        list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}

std::vector<long> CDeleteUsersDlg::SelectedRows() const {
    std::vector<long> rows;
    // The loop walks the selected rows in ascending index order, for example {1, 4, 7}.
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

UserRow CDeleteUsersDlg::RowAt(long row) const {
    return StoredUserRow(*list_, row);
}

void CDeleteUsersDlg::OnDelete(wxCommandEvent&) {
    const std::vector<long> rows = SelectedRows();
    std::vector<UserRow> selected;
    for (long row : rows) {
        selected.push_back(RowAt(row));
    }
    // Delete is called even when nothing is selected; the handler then returns without moving
    // focus.
    DeleteOutcome outcome = users_.Delete(selected);
    if (selected.empty()) {
        return;
    }
    list_->SetFocus();
    if (!outcome.confirmed) {
        return;  // the selection stays
    }
    // The deleted users are the first ones selected; remove the lowest rows first so that the
    // others keep their positions.
    for (std::size_t i = outcome.removed; i > 0; --i) {
        // rows is ascending, so this deletes from the highest index down, and each deletion leaves
        // the lower indices valid. With rows {1, 4, 7} and removed 2, row 4 goes first, then row
        // 1.
        list_->DeleteItem(rows[i - 1]);
    }
    SelectFirstRow();
}

void RunDeleteUsersDlg(wxWindow* parent) {
    CreateAdminDatabase();
    {
        // The inner block destroys the dialog, and users_ with it, before CloseAdminDatabase runs.
        CDeleteUsersDlg dialog(parent, *AdminDatabase());
        if (dialog.OnInitDialog()) {
            dialog.ShowModal();
        }
    }
    CloseAdminDatabase();  // "Done", Escape and the close box end it
}

}  // namespace vpx::admin
