/*
 * Builds the main window and forwards its buttons to DbManager, which drives the setup logic and
 * calls back through the SetupView methods here. Those methods read and set the connection fields,
 * run the engine and install-folder dialogs, and open a progress window. The manager is handed the
 * dialog itself as its view, so the logic never touches wx directly.
 */
#include "db_manage_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "db_type_dlg.h"
#include "generation_progress_dlg.h"
#include "install_dir_dlg.h"

namespace vpx::setup {

// Has no parent, so it is a top-level window. The manager receives the view before BuildControls
// has created the controls its callbacks use.
CDbManageDlg::CDbManageDlg()
    : wxDialog(nullptr, 102, "Varuno Plexim Database Management"), manager_(*this) {
    BuildControls();
    Bind(wxEVT_BUTTON, &CDbManageDlg::OnButton, this);
    // Exit, Escape and the close box end the dialog, and with it the program.
    Bind(wxEVT_CHAR_HOOK, &CDbManageDlg::OnCharHook, this);
}

// Routes each button id to its action. Create and Remove go to the manager, and Exit ends the
// modal loop with cancel.
void CDbManageDlg::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case wxID_OK:
            manager_.OnCreateDatabase();
            break;
        case 1008:
            manager_.OnRemoveDatabase();
            break;
        case 3:
            manager_.OnBack();
            break;
        case 16:
            ShowAboutBox(this);
            break;
        case wxID_CANCEL:
            EndModal(wxID_CANCEL);
            break;
        default:
            // Ids not handled here go on to wx's default handling.
            event.Skip();
    }
}

// Escape closes the dialog only while it is enabled, so a key press while it is disabled does not
// end the program. Other keys pass on.
void CDbManageDlg::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && IsEnabled()) {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}

void CDbManageDlg::BuildControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        "A valid DSN, Username and Password are required to create the Varuno Plexim database. "
        "Please ensure that this user has sufficient rights for this database server.");
    text->Wrap(420);
    top->Add(text, 0, wxALL, 12);
    // Two columns, label then edit box. Only the edit column grows with the window.
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    dsn_ = new wxTextCtrl(this, 1000, "", wxDefaultPosition, wxSize(260, -1));
    user_ = new wxTextCtrl(this, 1001);
    password_ = new wxTextCtrl(this, 1002, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    const std::pair<const char*, wxTextCtrl*> rows[] = {
        {"Data Source Name", dsn_}, {"User Name", user_}, {"Password", password_}};
    for (const auto& [label, edit] : rows) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(edit, 1, wxEXPAND);
    }
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
    demo_ = new wxCheckBox(this, 1019, "&Install demo application");
    top->Add(demo_, 0, wxALL, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* create = new wxButton(this, wxID_OK, "&Create");
    remove_ = new wxButton(this, 1008, "&Remove");
    // Every button takes proportion 0, so the row keeps its natural widths and is right-aligned as
    // a block.
    const std::pair<int, wxButton*> row[] = {{0, new wxButton(this, 3, "&Back")},
                                             {0, create},
                                             {0, remove_},
                                             {0, new wxButton(this, wxID_CANCEL, "E&xit")}};
    for (const auto& [flag, button] : row) {
        buttons->Add(button, flag, wxRIGHT, 8);
    }
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 12);
    top->Add(new wxButton(this, 16, AboutItemText), 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(top);
    create->SetDefault();
    SetEscapeId(wxID_CANCEL);
}

// Text is taken as UTF-8, and the demo box gives the fourth field.
ConnectionFields CDbManageDlg::ReadFields() {
    return {dsn_->GetValue().utf8_string(), user_->GetValue().utf8_string(),
            password_->GetValue().utf8_string(), demo_->GetValue()};
}

// The same readOnly flag governs all three edits. ChangeValue sets the text without raising change
// events. An empty demoChecked leaves the tick as the user left it, while enabling is always
// applied.
void CDbManageDlg::ApplyFieldSetup(const FieldSetup& setup) {
    const std::pair<wxTextCtrl*, const std::string*> edits[] = {
        {dsn_, &setup.dsn}, {user_, &setup.user}, {password_, &setup.password}};
    for (const auto& [edit, value] : edits) {
        edit->ChangeValue(wxString::FromUTF8(*value));
        edit->SetEditable(!setup.readOnly);
    }
    if (setup.demoChecked) {
        demo_->SetValue(*setup.demoChecked);
    }
    demo_->Enable(setup.demoEnabled);
    remove_->Enable(setup.removeEnabled);
    dsn_->SetFocus();
}

// Focus moves through each edit in turn, so it ends on the password box.
void CDbManageDlg::ClearConnectionFields() {
    for (wxTextCtrl* edit : {dsn_, user_, password_}) {
        edit->SetFocus();
        edit->Clear();
        edit->Refresh();
    }
}

// Returns no parent while the main dialog is hidden, so dialogs run during start-up are top-level
// rather than owned by an unshown window.
wxWindow* CDbManageDlg::DialogParent() {
    return IsShown() ? this : nullptr;
}

std::optional<EngineChoice> CDbManageDlg::RunEngineDialog() {
    CDbTypeDlg dialog(DialogParent());
    // Any close other than OK counts as a cancel and yields nullopt.
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.choice();
}

std::optional<std::string> CDbManageDlg::RunInstallDirDialog() {
    CInstallDirDlg dialog(DialogParent());
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.path();
}

// Returns nullptr when the window cannot be created, so callers must allow for a null display.
std::unique_ptr<ProgressDisplay> CDbManageDlg::CreateProgress(int captionId, int step) {
    auto* dialog = new CGenerationProgressDlg(captionId);  // a window: wx deletes it on Destroy
    // A window that failed to create was never handed to wx, so it is deleted here directly.
    if (!dialog->Create(this)) {
        delete dialog;
        return nullptr;
    }
    dialog->SetStep(step);
    return std::make_unique<WxProgressDisplay>(dialog);
}

}  // namespace vpx::setup
