/*
 * Builds and runs the dialogs that list applications for editing. EditAppsListDlg lays out a
 * single-selection list with an Edit button and a Done button, and fills the list from its query
 * in OnInitDialog. Edit reads the selected application by the name bytes stored with its row and
 * opens the details dialog on it. The list is then refilled, unless the edit ends the whole
 * dialog. The two subclasses pass only a caption, ids, a default button, a query, a remembered row
 * and a connection. The compiled list borrows the shared administration connection, while the
 * uncompiled list passes null and so gets a connection of its own.
 */
#include "edit_apps_dlg.h"
#include "list_columns.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app_details_dlg.h"
#include "dialog_icon.h"
#include "user_provisioning_dialog.h"
#include "vpx/admin/admin.h"
#include "vpx/admin/app_details.h"
#include "vpx/odbc/connection.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {

// own_ is declared before connection_, so it is initialized first; when shared is null, *own_
// already exists when connection_ binds to it.
EditAppsListDlg::EditAppsListDlg(wxWindow* parent, const char* caption, int listId, int editId,
                                 const char* editLabel, int doneId, const char* query,
                                 int& lastEditedRow, odbc::Connection* shared,
                                 AppFileAccess& files)
    : wxDialog(parent, wxID_ANY, caption),
      query_(query),
      files_(files),
      lastEditedRow_(lastEditedRow),
      own_(shared == nullptr ? std::make_unique<odbc::Connection>() : nullptr),
      connection_(shared == nullptr ? *own_ : *shared) {
    UseProgramIcon(*this, parent);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Only the compiled list (id 1051) gets a heading; the uncompiled list's id is 1057, so it has
    // none.
    if (listId == CEditCompiledAppsDlg::IDC_APP_LIST) {
        top->Add(new wxStaticText(this, wxID_ANY, "Compiled Applications"), 0,
                 wxLEFT | wxRIGHT | wxTOP, 10);
    }
    list_ = new wxListCtrl(this, listId, wxDefaultPosition, wxSize(360, 200),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    top->Add(list_, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new wxButton(this, editId, editLabel);
    // Done has no handler of its own: its standard id (wxID_OK or wxID_CANCEL) lets wxDialog end
    // the dialog. It is the default button only when its id is wxID_OK, as in the uncompiled list;
    // otherwise Edit is the default.
    auto* done = new wxButton(this, doneId, "Done");
    (doneId == wxID_OK ? done : edit_)->SetDefault();
    buttons->Add(edit_, 0, wxRIGHT, 8);
    buttons->Add(done);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &EditAppsListDlg::OnEdit, this, editId);
}

EditAppsListDlg::~EditAppsListDlg() {
    // Closes whichever connection the list used, including the shared one when it was borrowed.
    connection_.close();
}

bool EditAppsListDlg::OnInitDialog() {
    // OnInitDialog runs again after each edit, so columns and rows are cleared first. An emptied
    // list also makes InsertStoredRow drop the rows it stored before.
    list_->ClearAll();
    AddListColumns(*list_, AppListColumns);
    EditList apps = LoadEditList(connection_, query_);
    // The loader asks for the dialog to close, for example when it could not read the list;
    // nothing is inserted.
    if (apps.close) {
        return false;
    }
    for (const AppRow& app : apps.rows) {
        InsertAppRow(*list_, list_->GetItemCount(), app);
    }
    FitListColumns(*list_, AppListColumns);
    list_->SetFocus();
    // lastEditedRow_ refers to a variable that outlives the dialog, so the last edited row is
    // reselected on the next run too. It is range-checked because the list may now be shorter.
    if (lastEditedRow_ >= 0 && lastEditedRow_ < list_->GetItemCount()) {
        list_->SetItemState(lastEditedRow_, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // Edit is disabled on an empty list.
    edit_->Enable(list_->GetItemCount() > 0);
    return true;
}

void EditAppsListDlg::OnEdit(wxCommandEvent&) {
    // The list allows one selection only, so the first selected row is the selected one.
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row == -1) {
        ui::ShowMessage(SelectApplicationMessage, StatewrightCaption);
        return;
    }
    // The name is the stored bytes, not the displayed text, which DisplayText may have changed.
    std::optional<AppDetails> values = ReadAppForEdit(connection_, StoredText(*list_, row, 0));
    if (!values) {
        return;
    }
    // The row is remembered before editing so that the refill at the end reselects it.
    lastEditedRow_ = static_cast<int>(row);
    CEditAppDetailsDlg details(this, *values, files_);
    details.OnInitDialog();
    details.ShowModal();
    // An accepted edit made through the data source ends the list dialog with OK. Any other
    // outcome refills the list to show the current data.
    if (details.accepted() && details.throughDataSource()) {
        EndModal(wxID_OK);
        return;
    }
    OnInitDialog();
}

// The comma operator runs CreateAdminDatabase first, then passes the shared connection's pointer.
CEditCompiledAppsDlg::CEditCompiledAppsDlg(wxWindow* parent, AppFileAccess& files)
    : EditAppsListDlg(parent, "Edit Compiled Applications", IDC_APP_LIST, IDC_EDIT, "Edit",
                      wxID_CANCEL, CompiledAppsQuery, LastEditedCompiledRow,
                      (CreateAdminDatabase(), AdminDatabase().get()), files) {}

// Null connection: this list opens and owns its own connection.
CEditUncompiledAppsDlg::CEditUncompiledAppsDlg(wxWindow* parent, AppFileAccess& files)
    : EditAppsListDlg(parent, "Edit Uncompiled Applications", IDC_APP_LIST, IDC_EDIT, "&Edit",
                      wxID_OK, UncompiledAppsQuery, LastEditedUncompiledRow, nullptr, files) {}

namespace {

// The dialog is shown only when OnInitDialog succeeded. It is destroyed, and its connection
// closed, when the function returns.
template <typename Dialog>
void RunEditDialog(wxWindow* parent, AppFileAccess& files) {
    Dialog dialog(parent, files);
    if (dialog.OnInitDialog()) {
        dialog.ShowModal();
    }
}

}  // namespace

void RunEditCompiledAppsDlg(wxWindow* parent, AppFileAccess& files) {
    RunEditDialog<CEditCompiledAppsDlg>(parent, files);
    // Runs after the dialog is destroyed, so nothing is still using the shared connection.
    CloseAdminDatabase();
}

void RunEditUncompiledAppsDlg(wxWindow* parent, AppFileAccess& files) {
    RunEditDialog<CEditUncompiledAppsDlg>(parent, files);
}

}  // namespace vpx::admin
