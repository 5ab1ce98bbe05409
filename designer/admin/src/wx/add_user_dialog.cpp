/*
 * Builds the "Add New User" dialog: a two-column grid of labels and edits for first name, last
 * name and a digits-only mobile number, with Add as the default button and Done as cancel. Each
 * Add builds a NewUser from the edits' UTF-8 text and passes it to AddNewUser. On success the
 * edits are cleared for the next user and the setup check runs again, closing the dialog if it
 * fails. RunAddUserDlg runs that same check first and shows the dialog only when it passes.
 */
#include "add_user_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "dialog_icon.h"
#include "vpx/admin/add_user.h"
#include "vpx/admin/admin.h"
#include "vpx/admin/setup_check.h"

namespace vpx::admin {
namespace {

// Adds a label and a 220-pixel-wide edit to the two-column grid. maxChars caps how many characters
// can be typed, and the validator filters input; wxFILTER_DIGITS does this for the mobile number.
wxTextCtrl* AddEdit(wxWindow* parent, wxSizer* grid, const wxString& label, int id,
                    std::size_t maxChars, const wxValidator& validator = wxDefaultValidator) {
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit =
        new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(220, -1), 0, validator);
    edit->SetMaxLength(static_cast<unsigned long>(maxChars));
    grid->Add(edit, 1, wxEXPAND);
    return edit;
}

}  // namespace

CAddUserDlg::CAddUserDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Add New User") {
    UseProgramIcon(*this, parent);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    firstName_ = AddEdit(this, grid, "First Name", IDC_FIRST_NAME, UserNameMaxChars);
    lastName_ = AddEdit(this, grid, "Last Name", IDC_LAST_NAME, UserNameMaxChars);
    mobileNo_ = AddEdit(this, grid, "Mobile No", IDC_MOBILE_NO, MobileNoMaxChars,
                        wxTextValidator(wxFILTER_DIGITS));
    // The empty spacer fills the label column, so the example text sits under the mobile edit.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "(For example: 447973123123)"));
    top->Add(grid, 0, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, wxID_OK, "&Add");
    add->SetDefault();
    buttons->Add(add, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Done"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    // Only OK is bound here; Done has wxID_CANCEL, so the dialog's default handling ends the modal
    // loop.
    Bind(wxEVT_BUTTON, &CAddUserDlg::OnOK, this, wxID_OK);
    firstName_->SetFocus();
}

// The result of the setup check decides whether the dialog may stay: RunAddUserDlg checks it
// before showing, and OnOK checks it after each add.
bool CAddUserDlg::OnInitDialog() {
    return SchemionSetUp();
}

void CAddUserDlg::OnOK(wxCommandEvent&) {
    const NewUser user{firstName_->GetValue().utf8_string(), lastName_->GetValue().utf8_string(),
                       mobileNo_->GetValue().utf8_string()};
    // When the add fails, the handler returns without clearing the edits.
    if (!AddNewUser(user)) {
        return;  // the typed values stay for correction
    }
    firstName_->Clear();
    lastName_->Clear();
    mobileNo_->Clear();
    firstName_->SetFocus();
    // The setup check is repeated after every successful add, and a failure closes the dialog as
    // Done would.
    if (!OnInitDialog()) {
        EndModal(wxID_CANCEL);
    }
}

void RunAddUserDlg(wxWindow* parent) {
    CAddUserDlg dialog(parent);
    if (dialog.OnInitDialog()) {
        dialog.ShowModal();
    }
}

}  // namespace vpx::admin
