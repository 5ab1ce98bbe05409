/*
 * Builds the SMS push page: two switches and three unsigned numbers edited as digit-only text.
 * ShowValues formats the numbers in decimal. TakeValues hands the three texts to
 * StoreSmsPushNumbers; when one is refused, it points the user at the named field and keeps the
 * page.
 */
#include "sms_push_page.h"

#include "page_layout.h"
#include "vpx/servercfg/config_text.h"
#include "vpx/servercfg/page_rules.h"

namespace vpx::servercfg {

CSmsPush::CSmsPush(wxWindow* parent, SmsPushSettings& values)
    : ConfigPage(parent), values_(values) {
    smsPush_ = new wxCheckBox(this, 1022, "Enable SMS Push Feature");
    auto* grid = NewRowGrid();
    pollInterval_ =
        AddEditRow(this, grid, 1023, "Check for New Message Submission After Every:", "Seconds");
    expiryTime_ = AddEditRow(this, grid, 1025, "Submitted Messages Expiry Period:", "Hours");
    pullFactor_ = AddEditRow(this, grid, 1028,
                             "VPX Application Messages to be Entertained Before Trying SMS Push:");
    storePushedMessages_ = new wxCheckBox(this, 1027, "Save Sent Messages");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(smsPush_, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(grid, 0, wxEXPAND | wxALL, 10);
    column->Add(storePushedMessages_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(column);

    // IsNumericText allows only ASCII digits and the empty text, so a sign, blank or letter can
    // never be typed or pasted in.
    for (wxTextCtrl* edit : {pollInterval_, expiryTime_, pullFactor_}) {
        FilterTyping(edit, IsNumericText);
    }
    ShowValues();
}

void CSmsPush::ShowValues() {
    smsPush_->SetValue(values_.smsPush);
    storePushedMessages_->SetValue(values_.storePushedMessages);
    // "%u" writes the stored unsigned numbers as plain decimal digits, which the numeric filter
    // accepts.
    pollInterval_->ChangeValue(wxString::Format("%u", values_.pollInterval));
    expiryTime_->ChangeValue(wxString::Format("%u", values_.expiryTime));
    pullFactor_->ChangeValue(wxString::Format("%u", values_.pullFactor));
}

bool CSmsPush::TakeValues() {
    const SmsPushTexts texts{pollInterval_->GetValue().utf8_string(),
                             expiryTime_->GetValue().utf8_string(),
                             pullFactor_->GetValue().utf8_string()};
    if (const auto refusal = StoreSmsPushNumbers(texts, values_)) {
        // Any field other than the first two maps to the pull-factor edit.
        wxTextCtrl* edit = refusal->field == SmsPushField::PollInterval ? pollInterval_
                           : refusal->field == SmsPushField::ExpiryTime ? expiryTime_
                                                                        : pullFactor_;
        RefuseValue(refusal->message, edit);
        return false;
    }
    // The switches are copied only after the numbers are accepted, so a refused page leaves both
    // untouched in values_.
    values_.smsPush = smsPush_->GetValue();
    values_.storePushedMessages = storePushedMessages_->GetValue();
    return true;
}

}  // namespace vpx::servercfg
