// "Query Editor": the statement, the result and navigation messages and Store Column Values.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "query_dialogs.h"

namespace vpx::querybox {

namespace {

constexpr int kExitId = wxID_HIGHEST + 221;

// A multi-line edit when `height` is given. GTK limits the length of single-line edits only;
// the multi-line ones are held to their limits by the check on Run.
wxTextCtrl* Edit(wxWindow* parent, const std::string& text, std::size_t maxLength, int height) {
    // A height of 0 gives a single-line edit; the navigation message is the only one.
    const long style = height > 0 ? wxTE_MULTILINE : 0;
    auto* edit = new wxTextCtrl(parent, wxID_ANY, Shown(text), wxDefaultPosition,
                                wxSize(440, height > 0 ? height : -1), style);
    if (edit->IsSingleLine()) {
        edit->SetMaxLength(static_cast<unsigned long>(maxLength));
    }
    return edit;
}

std::string Text(const wxTextCtrl* edit, const std::string& given) {
    return StoredText(edit->GetValue().utf8_string(), given);
}

}  // namespace

// The given texts are copied in the initializer list, so they are taken before editor_.Open()
// runs.
CQueryEditorDlg::CQueryEditorDlg(wxWindow* parent, QueryEditor& editor, QueryUi& ui)
    : wxDialog(parent, wxID_ANY, "Query Editor"),
      editor_(editor),
      ui_(ui),
      givenStatement_(editor.statement),
      givenNavMsg_(editor.navMsg),
      givenResultMsg_(editor.resultMsg) {
    editor_.Open();
    auto* top = new wxBoxSizer(wxVERTICAL);
    const auto label = [&](const char* text) {
        top->Add(new wxStaticText(this, wxID_ANY, text), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    };
    auto* intro = new wxStaticText(
        this, wxID_ANY,
        "The Query Editor allows you to specify a query. The corresponding result message that "
        "you specify will be displayed to the user with embedded results from the query.");
    intro->Wrap(440);
    top->Add(intro, 0, wxALL, 10);
    auto* navIntro = new wxStaticText(this, wxID_ANY,
                                      "Please also specify a navigational message that details "
                                      "the options available to the user.");
    navIntro->Wrap(440);
    top->Add(navIntro, 0, wxLEFT | wxRIGHT, 10);
    label("Database Query:");
    statement_ = Edit(this, editor_.statement, MaxStatementLength, 90);
    top->Add(statement_, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    label("Result Message:");
    resultMsg_ = Edit(this, editor_.resultMsg, MaxResultMsgLength, 60);
    top->Add(resultMsg_, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    label("Navigation  Message:");
    navMsg_ = Edit(this, editor_.navMsg, MaxNavMsgLength, 0);
    top->Add(navMsg_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    store_ = new wxCheckBox(this, wxID_ANY, "Store Column Values");
    // Only a checkState of 1 checks the box. ReadControls writes back only 0 or 1.
    store_->SetValue(editor_.checkState == 1);
    top->Add(store_, 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Run has the id wxID_OK, but OnRun is bound to it and does not skip the event. The default OK
    // handling therefore never runs, and the dialog stays open after a run.
    auto* run = new wxButton(this, wxID_OK, "Run");
    run->SetDefault();
    buttons->Add(run, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, kExitId, "Exit"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // Escape sends the Exit button's id, so it also goes through TryExit.
    SetEscapeId(kExitId);
    Bind(wxEVT_BUTTON, &CQueryEditorDlg::OnRun, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CQueryEditorDlg::OnExit, this, kExitId);
    // The close event is not skipped, so the window closes only through EndModal in TryExit.
    Bind(wxEVT_CLOSE_WINDOW, &CQueryEditorDlg::OnClose, this);
    CentreOverParent(*this);
    statement_->SetFocus();
}

// Both Run and Exit read the controls first, so the editor always acts on the texts and box as
// they are now.
void CQueryEditorDlg::ReadControls() {
    editor_.statement = Text(statement_, givenStatement_);
    editor_.navMsg = Text(navMsg_, givenNavMsg_);
    editor_.resultMsg = Text(resultMsg_, givenResultMsg_);
    editor_.checkState = store_->GetValue() ? 1 : 0;
}

void CQueryEditorDlg::OnRun(wxCommandEvent&) {
    ReadControls();
    // The dialog itself is passed on as the parent owner through ui_, so the result and
    // substitution dialogs open from here.
    editor_.Run(ui_);
}

void CQueryEditorDlg::TryExit() {
    ReadControls();
    // When Exit returns false, the dialog stays open with its edits kept.
    if (editor_.Exit()) {
        EndModal(wxID_CANCEL);
    }
}

void CQueryEditorDlg::OnExit(wxCommandEvent&) {
    TryExit();
}

void CQueryEditorDlg::OnClose(wxCloseEvent&) {
    TryExit();
}

}  // namespace vpx::querybox
