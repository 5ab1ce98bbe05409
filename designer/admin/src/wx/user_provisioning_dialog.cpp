/*
 * Runs the user provisioning dialog. The users are listed on the left, and the applications of the
 * selected user on the right, with his default application in red. UserProvisioning does the
 * database work. The dialog keeps the application list in step with the user selection, deferring
 * the refill through CallAfter. During Grant it sets ProvisionUser and opens the
 * compiled-applications picker. ProvisioningDlgWindow points at the dialog from construction until
 * destruction. OnInitDialog adds the columns, loads the users, selects the top one and fills his
 * applications, in that order.
 */
#include "user_provisioning_dialog.h"
#include "list_columns.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "compiled_apps_dialog.h"
#include "dialog_icon.h"
#include "vpx/admin/admin.h"
#include "vpx/admin/user_messages.h"
#include "vpx/odbc/connection.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {

// Set in the constructor and again before the picker runs; cleared in the destructor.
wxWindow* ProvisioningDlgWindow = nullptr;

namespace {

constexpr std::array<ListColumn, 3> UserColumns{
    {{"First Name", 120}, {"Last Name", 120}, {"Mobile No", 120}}};

void SelectRow(wxListCtrl& list, long row) {
    // Rows out of range are ignored, for example row 0 of an empty user list.
    if (row >= 0 && row < list.GetItemCount()) {
        list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}

long SelectedRow(const wxListCtrl& list) {
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

wxListCtrl* AddList(wxWindow* parent, wxSizer* column, const wxString& label, int id) {
    column->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxBOTTOM, 4);
    auto* list = new wxListCtrl(parent, id, wxDefaultPosition, wxSize(370, 300),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    column->Add(list, 1, wxEXPAND);
    return list;
}

}  // namespace

CUserProvisioningDlg::CUserProvisioningDlg(wxWindow* parent, odbc::Connection& database)
    : wxDialog(parent, wxID_ANY, "User Application Provisioning"), provisioning_(database) {
    UseProgramIcon(*this, parent);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    users_ = AddList(this, left, "Users", IDC_USER_LIST);
    apps_ = AddList(this, right, "Provisioned Applications", IDC_APP_LIST);
    lists->Add(left, 1, wxEXPAND | wxRIGHT, 10);
    lists->Add(right, 1, wxEXPAND);
    top->Add(lists, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    grant_ = new wxButton(this, IDC_GRANT, "Grant Application");
    revoke_ = new wxButton(this, IDC_REVOKE, "Revoke Application");
    makeDefault_ = new wxButton(this, IDC_MAKE_DEFAULT, "Make Default");
    auto* done = new wxButton(this, wxID_OK, "Done");
    done->SetDefault();
    SetEscapeId(wxID_OK);  // Escape and the close box end it as "Done" does
    for (wxButton* button : {grant_, revoke_, makeDefault_}) {
        buttons->Add(button, 0, wxRIGHT, 8);
    }
    buttons->AddStretchSpacer();
    buttons->Add(done);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CUserProvisioningDlg::OnGrantApplication, this, IDC_GRANT);
    Bind(wxEVT_BUTTON, &CUserProvisioningDlg::OnRevokeApplication, this, IDC_REVOKE);
    Bind(wxEVT_BUTTON, &CUserProvisioningDlg::OnMakeDefault, this, IDC_MAKE_DEFAULT);
    // Deselection and selection both lead to the same deferred refill.
    users_->Bind(wxEVT_LIST_ITEM_SELECTED, &CUserProvisioningDlg::OnUserSelectionChanged, this);
    users_->Bind(wxEVT_LIST_ITEM_DESELECTED, &CUserProvisioningDlg::OnUserSelectionChanged, this);
    apps_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    apps_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    ProvisioningDlgWindow = this;
}

CUserProvisioningDlg::~CUserProvisioningDlg() {
    ProvisioningDlgWindow = nullptr;
}

bool CUserProvisioningDlg::OnInitDialog() {
    AddListColumns(*apps_, AppListColumns);
    // On failure the dialog closes before the user list gets its columns.
    std::optional<std::vector<UserRow>> users = provisioning_.Users();
    if (!users) {
        return false;
    }
    AddListColumns(*users_, UserColumns);
    for (const UserRow& user : *users) {
        // Each user is inserted at the top, so the list shows the users in the reverse of the
        // order Users returned them. Each row's key travels with it.
        InsertUserRow(*users_, 0, user);
    }
    FitListColumns(*users_, UserColumns);
    // Selects the top row, which is the last user returned.
    SelectUser(0);
    refillPending_ = false;  // the selection's own notification is answered here
    OnClickUserList();
    UpdateButtons();
    return true;
}

void CUserProvisioningDlg::SelectUser(long row) {
    SelectRow(*users_, row);
}

std::optional<UserRow> CUserProvisioningDlg::SelectedUser() const {
    long row = SelectedRow(*users_);
    if (row == -1) {
        return std::nullopt;
    }
    return StoredUserRow(*users_, row);
}

std::optional<std::string> CUserProvisioningDlg::SelectedAppName() const {
    long row = SelectedRow(*apps_);
    if (row == -1) {
        return std::nullopt;
    }
    return StoredText(*apps_, row, 0);
}

// The application list follows the selected user however the selection changed (mouse or
// keyboard), so that Grant, Revoke and Make Default act on the user whose applications show.
void CUserProvisioningDlg::OnUserSelectionChanged(wxListEvent&) {
    // A change of selection raises a deselect event and then a select event. The flag merges them
    // into one refill, run after both have been handled. OnInitDialog clears the flag, so the call
    // it queued does nothing.
    if (refillPending_) {
        return;
    }
    refillPending_ = true;
    CallAfter([this] {
        if (refillPending_) {
            refillPending_ = false;
            OnClickUserList();
        }
    });
}

void CUserProvisioningDlg::OnClickUserList() {
    apps_->DeleteAllItems();
    // DefaultAppRow is reset, so FindDefaultApp is not handed the previous user's row.
    DefaultAppRow = -1;
    // With no user selected, an empty UserRow is passed.
    for (const AppRow& app : provisioning_.ProvisionedApps(SelectedUser().value_or(UserRow{}))) {
        // Inserting at the top reverses the order returned.
        InsertAppRow(*apps_, 0, app);
    }
    FitListColumns(*apps_, AppListColumns);
    UpdateButtons();
    FindDefaultApp();
}

void CUserProvisioningDlg::FindDefaultApp() {
    std::vector<std::string> names;
    // The names are collected top first, so the returned index is a row of this list.
    for (long row = 0; row < apps_->GetItemCount(); ++row) {
        names.push_back(StoredText(*apps_, row, 0));
    }
    DefaultAppRow = provisioning_.FindDefaultApp(SelectedUser(), names, DefaultAppRow);
    PaintDefaultRow();
}

void CUserProvisioningDlg::PaintDefaultRow() {
    for (long row = 0; row < apps_->GetItemCount(); ++row) {
        // The default row is red and every other row is black; -1 leaves them all black.
        apps_->SetItemTextColour(row, row == DefaultAppRow ? wxColour(255, 0, 0) : *wxBLACK);
    }
    apps_->Refresh();
}

void CUserProvisioningDlg::UpdateButtons() {
    // Grant needs a selected user; Revoke and Make Default need a selected application.
    grant_->Enable(SelectedRow(*users_) != -1);
    const bool app = SelectedRow(*apps_) != -1;
    revoke_->Enable(app);
    makeDefault_->Enable(app);
}

void CUserProvisioningDlg::OnGrantApplication(wxCommandEvent&) {
    const long user = SelectedRow(*users_);
    if (user == -1) {
        ui::ShowMessage(SelectUserMessage, StatewrightCaption, ui::Icon::Information);
        return;
    }
    // The picker reads ProvisionUser and ProvisioningDlgWindow to know whom to grant to and which
    // list to add the granted application to.
    ProvisionUser = StoredUserRow(*users_, user);
    ProvisioningDlgWindow = this;
    {
        // The block scope destroys the picker before focus goes back to the user list.
        CCompiledAppsDlg picker(this);
        picker.OnInitDialog();
        picker.ShowModal();
    }
    users_->SetFocus();
    // The user the grant was for is selected again.
    SelectUser(user);
    UpdateButtons();
    // A configured pause runs before the default application is looked up again.
    if (int pause = GrantSettleMilliseconds(); pause > 0) {
        wxMilliSleep(static_cast<unsigned long>(pause));
    }
    FindDefaultApp();
}

void CUserProvisioningDlg::OnRevokeApplication(wxCommandEvent&) {
    // The row is taken before Revoke runs, and it is deleted only when Revoke reports the
    // application revoked.
    const long app = SelectedRow(*apps_);
    switch (provisioning_.Revoke(SelectedAppName(), SelectedUser().value_or(UserRow{}))) {
        case UserProvisioning::RevokeResult::Failed:
            return;
        case UserProvisioning::RevokeResult::Declined:
        case UserProvisioning::RevokeResult::UserChanged:  // his rows stay as they are shown
            users_->SetFocus();
            return;
        case UserProvisioning::RevokeResult::Revoked:
            apps_->DeleteItem(app);
            users_->SetFocus();
            break;
        // With no application, the buttons and the default row are still brought up to date.
        case UserProvisioning::RevokeResult::NoApplication:
            users_->SetFocus();
            break;
    }
    UpdateButtons();
    FindDefaultApp();
}

void CUserProvisioningDlg::OnMakeDefault(wxCommandEvent&) {
    // MakeDefault gets the optional selections as they are; it receives them empty when nothing is
    // selected.
    if (provisioning_.MakeDefault(SelectedUser(), SelectedAppName())) {
        Refresh();
        if (provisioning_.Connected()) {  // a failed reopen has been shown: stop there
            FindDefaultApp();
        }
    }
}

void RunUserProvisioningDlg(wxWindow* parent) {
    // CreateAdminDatabase must run before AdminDatabase is dereferenced.
    CreateAdminDatabase();
    CUserProvisioningDlg dialog(parent, *AdminDatabase());
    if (dialog.OnInitDialog()) {
        dialog.ShowModal();
    }
}

}  // namespace vpx::admin
