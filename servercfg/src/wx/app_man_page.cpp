/*
 * Shows the application manager settings in a page of controls and copies them back. The page
 * holds the settings struct by reference. The constructor lays out three edit rows and three
 * switches in one grid, passes IsNumericText to FilterTyping for the edits, then shows the values.
 * TakeValues writes the controls straight back into that struct.
 */
#include "app_man_page.h"

#include <wx/gbsizer.h>
#include <wx/stattext.h>

#include "vpx/servercfg/config_text.h"

namespace vpx::servercfg {

CAppManDlg::CAppManDlg(wxWindow* parent, AppManSettings& values)
    : ConfigPage(parent), values_(values) {
    // One grid for all rows, so that the three edits line up; switches span the grid.
    auto* grid = new wxGridBagSizer(6, 8);
    int row = 0;
    // row is captured by reference and advanced per row, so rows follow the order of the calls
    // below.
    auto editRow = [&](int id, const wxString& label, const wxString& unit) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), wxGBPosition(row, 0), wxDefaultSpan,
                  wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, id);
        grid->Add(edit, wxGBPosition(row, 1), wxDefaultSpan, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, unit), wxGBPosition(row++, 2), wxDefaultSpan,
                  wxALIGN_CENTER_VERTICAL);
        return edit;
    };
    auto switchRow = [&](int id, const wxString& label) {
        auto* box = new wxCheckBox(this, id, label);
        // A switch spans all three columns, with a 6-pixel top border.
        grid->Add(box, wxGBPosition(row++, 0), wxGBSpan(1, 3), wxTOP, 6);
        return box;
    };
    sessionTimeout_ = editRow(1000, "Mobile User Session Timeout Period:", "Seconds");
    maxSessions_ = editRow(1001, "Maximum Mobile User Sessions:", "");
    reload_ = switchRow(1005, "Automatically Reload VPX Database Changes");
    reloadPeriod_ = editRow(1006, "Automatic Reload After Every:", "Seconds");
    emulator_ = switchRow(1009, "Process Phone Emulator Requests");
    sessionTerminationMessage_ = switchRow(1010, "Send Session Termination Message");
    // Only the edit column stretches as the page widens.
    grid->AddGrowableCol(1);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);

    for (wxTextCtrl* edit : {sessionTimeout_, maxSessions_, reloadPeriod_}) {
        // IsNumericText is true for empty text, so the predicate accepts an empty edit.
        FilterTyping(edit, IsNumericText);
    }
    ShowValues();
}

void CAppManDlg::ShowValues() {
    // ChangeValue, unlike SetValue, sends no text-change event.
    sessionTimeout_->ChangeValue(wxString::FromUTF8(values_.sessionTimeout));
    maxSessions_->ChangeValue(wxString::FromUTF8(values_.maxSessions));
    reload_->SetValue(values_.reload);
    reloadPeriod_->ChangeValue(wxString::FromUTF8(values_.reloadPeriod));
    emulator_->SetValue(values_.emulator);
    sessionTerminationMessage_->SetValue(values_.sessionTerminationMessage);
}

bool CAppManDlg::TakeValues() {
    values_.sessionTimeout = sessionTimeout_->GetValue().utf8_string();
    values_.maxSessions = maxSessions_->GetValue().utf8_string();
    values_.reload = reload_->GetValue();
    values_.reloadPeriod = reloadPeriod_->GetValue().utf8_string();
    values_.emulator = emulator_->GetValue();
    values_.sessionTerminationMessage = sessionTerminationMessage_->GetValue();
    // No check is made, so this page is always accepted.
    return true;
}

}  // namespace vpx::servercfg
