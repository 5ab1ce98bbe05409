/*
 * Builds the two new-application dialogs with wxWidgets and ties their buttons to the rules of
 * new_app_rules. Each OK handler reads the controls as UTF-8, checks lengths with CheckMaxChars,
 * then calls DatabaseDetailsOk or AppDetailsOk, and ends the dialog only when those pass. The
 * database dialog keeps the accepted details and can test a connection without closing. The
 * details dialog resets its fields on every ShowModal and forces the keyword to lower case as it
 * is typed.
 */
#include "app_dialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "tool_bitmaps.h"
#include "vpx/document/app_state.h"

namespace vpx::app {
namespace {

wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}

// Adds a label and an edit as one row of the two-column grid; every edit is 260 pixels wide,
// multi-line ones 80 high and the rest of default height.
wxTextCtrl* AddField(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, int id,
                     long style, std::size_t maxChars) {
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition,
                                wxSize(260, (style & wxTE_MULTILINE) != 0 ? 80 : -1), style);
    if ((style & wxTE_MULTILINE) == 0) {
        // The toolkit limits single-line edits only; OK checks every length.
        edit->SetMaxLength(static_cast<unsigned long>(maxChars));
    }
    grid->Add(edit, 1, wxEXPAND);
    return edit;
}

}  // namespace

CAppDatabaseDetailsDlg::CAppDatabaseDetailsDlg(wxWindow* parent, AppDatabaseConnector& connector)
    : wxDialog(parent, wxID_ANY, "Application Database Details"), connector_(connector) {
    SetIcon(ProgramIcon());
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Please specify the details of the database that will be used by "
                              "the application that you are creating:"),
             0, wxALL, 10);
    // Two columns with 8-pixel gaps; only the edit column grows when the dialog widens.
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    dsn_ = AddField(this, grid, "Data Source Name", IDC_DSN, 0, DbDetailsMaxChars);
    user_ = AddField(this, grid, "User Name", IDC_USER, 0, DbDetailsMaxChars);
    // wxTE_PASSWORD hides the typed password.
    password_ = AddField(this, grid, "Password", IDC_PASSWORD, wxTE_PASSWORD, DbDetailsMaxChars);
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, IDC_TEST_CONNECTION, "&Test Connection"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    // Bound handlers run before wxDialog's own wxID_OK handling, and OnOK does not skip the event,
    // so the dialog closes only through its EndModal.
    Bind(wxEVT_BUTTON, &CAppDatabaseDetailsDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CAppDatabaseDetailsDlg::OnTestConnection, this, IDC_TEST_CONNECTION);
    dsn_->SetFocus();
}

// Reads the edits in DSN, user, password order to match the AppDbDetails fields.
document::AppDbDetails CAppDatabaseDetailsDlg::TakeStrings() const {
    return {dsn_->GetValue().utf8_string(), user_->GetValue().utf8_string(),
            password_->GetValue().utf8_string()};
}

void CAppDatabaseDetailsDlg::OnOK(wxCommandEvent&) {
    document::AppDbDetails details = TakeStrings();
    // Any over-long field stops OK with a warning before a connection is tried.
    if (!CheckMaxChars(details.dsn, DbDetailsMaxChars) ||
        !CheckMaxChars(details.user, DbDetailsMaxChars) ||
        !CheckMaxChars(details.password, DbDetailsMaxChars)) {
        return;
    }
    if (!DatabaseDetailsOk(connector_, details)) {
        return;  // the dialog stays open for a correction
    }
    // details_ changes only when OK succeeded, so details() keeps its earlier value after Cancel
    // or a rejected entry.
    details_ = std::move(details);
    EndModal(wxID_OK);
}

void CAppDatabaseDetailsDlg::OnTestConnection(wxCommandEvent&) {
    // The test leaves the dialog open and stores nothing.
    DatabaseDetailsTestButton(connector_, TakeStrings());
}

CAppDetailsDlg::CAppDetailsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Application Details") {
    SetIcon(ProgramIcon());
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "VPX Statewright will now generate a framework for your "
                              "application. Please specify application details:"),
             0, wxALL, 10);
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    name_ = AddField(this, grid, "Name", IDC_APP_NAME, 0, NameMaxChars);
    keyword_ = AddField(this, grid, "Keyword", IDC_APP_KEYWORD, 0, KeywordMaxChars);
    synopsis_ =
        AddField(this, grid, "Synopsis", IDC_APP_SYNOPSIS, wxTE_MULTILINE, SynopsisMaxChars);
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    anonymous_ = new wxCheckBox(this, IDC_ANONYMOUS, "Enable Anonymous User Mode");
    top->Add(anonymous_, 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CAppDetailsDlg::OnOK, this, wxID_OK);
    // Bound on the keyword edit, so only its text changes reach OnKeywordText.
    keyword_->Bind(wxEVT_TEXT, &CAppDetailsDlg::OnKeywordText, this);
}

// Resetting here rather than in the constructor means a dialog shown twice starts empty each time.
int CAppDetailsDlg::ShowModal() {
    OnInitDialog();
    CentreOnParent();
    return wxDialog::ShowModal();
}

void CAppDetailsDlg::OnInitDialog() {
    name_->ChangeValue(wxEmptyString);
    keyword_->ChangeValue(wxEmptyString);
    synopsis_->ChangeValue(wxEmptyString);
    anonymous_->SetValue(false);
    // When RegisteringOpenedApp is 1, the name comes from CurrentAppName and is locked, so focus
    // starts on the keyword.
    if (document::RegisteringOpenedApp == 1) {
        // An opened document of an unregistered application: its name is given.
        name_->ChangeValue(Wx(document::CurrentAppName));
        name_->SetEditable(false);
        keyword_->SetFocus();
    } else {
        name_->SetEditable(true);
        name_->SetFocus();
    }
}

void CAppDetailsDlg::OnOK(wxCommandEvent&) {
    const std::string name = name_->GetValue().utf8_string();
    const std::string keyword = keyword_->GetValue().utf8_string();
    const std::string synopsis = synopsis_->GetValue().utf8_string();
    // The keyword is checked first, then the name, then the synopsis; the multi-line synopsis has
    // no toolkit limit, so this is its only length check.
    if (!CheckMaxChars(keyword, KeywordMaxChars) || !CheckMaxChars(name, NameMaxChars) ||
        !CheckMaxChars(synopsis, SynopsisMaxChars)) {
        return;
    }
    if (AppDetailsOk(name, keyword, synopsis, anonymous_->GetValue())) {
        EndModal(wxID_OK);
    }
}

// ChangeValue sends no wxEVT_TEXT, so replacing the text does not call this handler again;
// restoring the insertion point means typing "aBc" leaves "abc" with the caret where it was.
void CAppDetailsDlg::OnKeywordText(wxCommandEvent& event) {
    const std::string typed = keyword_->GetValue().utf8_string();
    const std::string lower = LowerCaseKeyword(typed);
    if (lower != typed) {
        const long at = keyword_->GetInsertionPoint();
        keyword_->ChangeValue(Wx(lower));
        keyword_->SetInsertionPoint(at);
    }
    // Skip lets any other handler of the text event run as well.
    event.Skip();
}

}  // namespace vpx::app
