/*
 * Builds the GSM modem page and copies its three values between the controls and the GsmSettings
 * it edits. The constructor fills the page through ShowValues. TakeValues never refuses, and it
 * keeps untouched port and address bytes through TakeBytes.
 */
#include "gsm_modem_page.h"

#include "page_layout.h"
#include "vpx/servercfg/config_text.h"

namespace vpx::servercfg {

CGSMModemDlg::CGSMModemDlg(wxWindow* parent, GsmSettings& values)
    : ConfigPage(parent), values_(values) {
    auto* grid = NewRowGrid();
    smscAddress_ = AddEditRow(this, grid, 1012, "SMSC Address:");
    grid->Add(new wxStaticText(this, wxID_ANY, "GSM Modem Baud Rate:"), 0, wxALIGN_CENTER_VERTICAL);
    const wxString rates[] = {"2400", "4800", "9600", "19200", "38400"};
    baudRate_ = new wxChoice(this, 1010, wxDefaultPosition, wxDefaultSize, 5, rates);
    grid->Add(baudRate_, 0, wxEXPAND);
    // This spacer fills the rate row's unit column and the next opens the following row, so the
    // note sits under the choice.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "(Please refer to your GSM Modem's documentation)"));
    grid->AddSpacer(0);
    serialPort_ = AddEditRow(this, grid, 1007, "GSM Modem Connected to:");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);

    // International numbers keep their leading "+".
    FilterTyping(smscAddress_, IsSmscAddressText);
    ShowValues();
}

void CGSMModemDlg::ShowValues() {
    ShowBytes(smscAddress_, values_.smscAddress);
    // A rate not in the list leaves nothing selected, and TakeValues then stores an empty rate.
    if (!baudRate_->SetStringSelection(wxString::FromUTF8(values_.baudRate))) {
        baudRate_->SetSelection(wxNOT_FOUND);
    }
    ShowBytes(serialPort_, values_.serialPort);
}

bool CGSMModemDlg::TakeValues() {
    values_.smscAddress = TakeBytes(smscAddress_, values_.smscAddress);
    values_.baudRate = baudRate_->GetStringSelection().utf8_string();
    values_.serialPort = TakeBytes(serialPort_, values_.serialPort);
    return true;
}

}  // namespace vpx::servercfg
