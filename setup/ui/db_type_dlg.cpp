/*
 * Lets the user pick the database engine and say whether the database already exists. The OK
 * button checks the pick against the engine already recorded in the registry store. The dialog
 * closes only when the store could be read and no conflict was reported. choice() is meant to be
 * read after ShowModal returns OK.
 */
#include "db_type_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "vpx/setup/db_registry.h"
#include "vpx/setup/rules.h"
#include "vpx/ui/message.h"

namespace vpx::setup {

CDbTypeDlg::CDbTypeDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, EngineDialogCaption) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        "The Schemion will create or remove a database to hold the details of applications and "
        "users. Please select an appropriate database server:");
    text->Wrap(380);
    top->Add(text, 0, wxALL, 12);
    // wxRB_GROUP starts the group, making the three engine buttons mutually exclusive.
    oracle_ =
        new wxRadioButton(this, 1015, "Oracle&8x", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    sqlServer_ = new wxRadioButton(this, 1016, "Microsoft &SQL");
    access_ = new wxRadioButton(this, 1017, "Microsoft &Access");
    for (wxRadioButton* button : {oracle_, sqlServer_, access_}) {
        top->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    }
    exists_ = new wxCheckBox(this, 1020, "VPX &Database already exists");
    top->Add(exists_, 0, wxALL, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "&OK");
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(top);
    ok->SetDefault();

    // Setting the value in code raises no radio event. Oracle is preselected here and must match
    // engine_'s initial value.
    oracle_->SetValue(true);
    oracle_->SetFocus();
    oracle_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEngine(Engine::Oracle); });
    sqlServer_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEngine(Engine::SqlServer); });
    access_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEngine(Engine::Access); });
    // OnOk does not pass the event on, so OK closes the dialog only through its own EndModal. A
    // failed check keeps the dialog open.
    Bind(wxEVT_BUTTON, &CDbTypeDlg::OnOk, this, wxID_OK);
}

// Only user clicks reach here. The initial Oracle pick relies on engine_'s default instead.
void CDbTypeDlg::OnEngine(Engine engine) {
    engine_ = engine;
    // Access has no existing database to register; the tick stays as it was.
    exists_->Enable(engine != Engine::Access);
}

void CDbTypeDlg::OnOk(wxCommandEvent&) {
    // An empty result means the store could not be read. Its own error has already been shown, so
    // the dialog just waits.
    const std::optional<std::string> recorded = ReadRecordedEngine();
    if (!recorded) {
        return;  // the store's failure was shown; the choice waits
    }
    // A non-null text describes why this engine clashes with the recorded one. It is shown, and
    // the user may choose again.
    if (const char* conflict = EngineChoiceConflict(engine_, *recorded)) {
        ui::ShowMessage(conflict, Caption, ui::Icon::Information);
        return;
    }
    // The tick is captured only on a successful OK, so a cancelled dialog leaves alreadyExists_
    // false.
    alreadyExists_ = exists_->GetValue();
    EndModal(wxID_OK);
}

}  // namespace vpx::setup
