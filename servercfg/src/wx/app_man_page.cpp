#include "app_man_page.h"

#include "page_layout.h"
#include "vpx/servercfg/config_text.h"

namespace vpx::servercfg {

CAppManDlg::CAppManDlg(wxWindow* parent, AppManSettings& values)
    : ConfigPage(parent), values_(values) {
    auto* grid = NewRowGrid();
    sessionTimeout_ =
        AddEditRow(this, grid, 1000, "Mobile User Session Timeout Period:", "Seconds");
    maxSessions_ = AddEditRow(this, grid, 1001, "Maximum Mobile User Sessions:");
    reload_ = new wxCheckBox(this, 1005, "Automatically Reload VPX Database Changes");
    auto* reloadGrid = NewRowGrid();
    reloadPeriod_ = AddEditRow(this, reloadGrid, 1006, "Automatic Reload After Every:", "Seconds");
    emulator_ = new wxCheckBox(this, 1009, "Process Phone Emulator Requests");
    sessionTerminationMessage_ = new wxCheckBox(this, 1010, "Send Session Termination Message");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 10);
    column->Add(reload_, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(reloadGrid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(emulator_, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(sessionTerminationMessage_, 0, wxALL, 10);
    SetSizerAndFit(column);

    for (wxTextCtrl* edit : {sessionTimeout_, maxSessions_, reloadPeriod_}) {
        FilterTyping(edit, IsNumericText);
    }
    ShowValues();
}

void CAppManDlg::ShowValues() {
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
    return true;
}

}  // namespace vpx::servercfg
