/*
 * Implements the "Edit Application Details" dialog: six labelled edits for name, keyword,
 * synopsis, data source name, user name and password, filled from the AppDetails passed in.
 * OnInitDialog must be called before showing; it loads the values, reads them back from the edits
 * and records the result as EditAppOriginalValues. OK gathers the edits into values_ and hands
 * them to AppDetailsEdit over the admin database and the caller's AppFileAccess. A refusal keeps
 * the dialog open; otherwise accepted() and throughDataSource() give the caller the result once
 * ShowModal returns.
 */
#include "app_details_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialog_icon.h"
#include "vpx/admin/admin.h"
#include "vpx/odbc/connection.h"

namespace vpx::admin {

// files_ holds a reference, so the AppFileAccess passed in must outlive the dialog.
CEditAppDetailsDlg::CEditAppDetailsDlg(wxWindow* parent, const AppDetails& values,
                                       AppFileAccess& files)
    : wxDialog(parent, wxID_ANY, "Edit Application Details"), values_(values), files_(files) {
    UseProgramIcon(*this, parent);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The grid has two columns with 8-pixel horizontal and 6-pixel vertical gaps. Column 1 grows,
    // so the edits widen with the dialog.
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    name_ = AddField(*grid, IDC_APP_NAME, "Name", 0);
    keyword_ = AddField(*grid, IDC_APP_KEYWORD, "Keyword", 0);
    synopsis_ = AddField(*grid, IDC_APP_SYNOPSIS, "Synopsis", wxTE_MULTILINE);
    synopsis_->SetMinSize(wxSize(260, 60));
    dsn_ = AddField(*grid, IDC_APP_DSN, "Data Source Name", 0);
    user_ = AddField(*grid, IDC_APP_USER, "User Name", 0);
    password_ = AddField(*grid, IDC_APP_PASSWORD, "Password", wxTE_PASSWORD);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CEditAppDetailsDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CEditAppDetailsDlg::OnCancel, this, wxID_CANCEL);
    // This is bound on the keyword edit itself, so only that edit's text changes reach
    // OnKeywordText.
    keyword_->Bind(wxEVT_TEXT, &CEditAppDetailsDlg::OnKeywordText, this);
}

wxTextCtrl* CEditAppDetailsDlg::AddField(wxSizer& grid, int id, const char* label, long style) {
    grid.Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(260, -1), style);
    grid.Add(edit, 1, wxEXPAND);
    return edit;
}

void CEditAppDetailsDlg::OnInitDialog() {
    // ChangeValue raises no wxEVT_TEXT, so filling the keyword here does not run OnKeywordText.
    name_->ChangeValue(wxString::FromUTF8(values_.name));
    keyword_->ChangeValue(wxString::FromUTF8(values_.keyword));
    synopsis_->ChangeValue(wxString::FromUTF8(values_.synopsis));
    dsn_->ChangeValue(wxString::FromUTF8(values_.dsn));
    user_->ChangeValue(wxString::FromUTF8(values_.user));
    password_->ChangeValue(wxString::FromUTF8(values_.password));
    // Reading the values back from the edits records them as the controls hold them, so the
    // original matches what Values() returns if nothing is typed.
    values_ = Values();
    EditAppOriginalValues = values_;
    name_->SetFocus();
}

AppDetails CEditAppDetailsDlg::Values() const {
    return {name_->GetValue().utf8_string(),     keyword_->GetValue().utf8_string(),
            synopsis_->GetValue().utf8_string(), dsn_->GetValue().utf8_string(),
            user_->GetValue().utf8_string(),     password_->GetValue().utf8_string()};
}

// The keyword edit takes letters in lower case only, as they are typed.
void CEditAppDetailsDlg::OnKeywordText(wxCommandEvent&) {
    // Typing "AbC" makes the edit read "abc" with the caret kept where it was. ChangeValue raises
    // no event, so this handler does not run again on its own change.
    const wxString typed = keyword_->GetValue();
    const wxString lower = typed.Lower();
    if (lower != typed) {
        const long at = keyword_->GetInsertionPoint();
        keyword_->ChangeValue(lower);
        keyword_->SetInsertionPoint(at);
    }
}

void CEditAppDetailsDlg::OnOK(wxCommandEvent&) {
    values_ = Values();
    // The admin database is created first because the next line dereferences AdminDatabase().
    CreateAdminDatabase();
    AppDetailsEdit edit(*AdminDatabase(), files_);
    const EditOutcome outcome = edit.Apply(values_);
    // On a refusal the dialog stays open with the typed values.
    if (outcome == EditOutcome::Refused) {
        return;
    }
    // Every outcome other than Refused is accepted; throughDataSource_ is set only for
    // AcceptedThroughDataSource.
    throughDataSource_ = outcome == EditOutcome::AcceptedThroughDataSource;
    accepted_ = true;
    EndModal(wxID_OK);
}

void CEditAppDetailsDlg::OnCancel(wxCommandEvent&) {
    // Cancel clears accepted_, so the caller sees false even after an earlier OK was refused.
    accepted_ = false;
    EndModal(wxID_CANCEL);
}

}  // namespace vpx::admin
