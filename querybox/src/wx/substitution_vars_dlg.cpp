// "Input Values for Substitution Variables": one row per value asked, prompts fixed.
#include <wx/button.h>
#include <wx/sizer.h>

#include "query_dialogs.h"

namespace vpx::querybox {

CSubstitutionVarsDlg::CSubstitutionVarsDlg(wxWindow* parent, SubstitutionVars& logic)
    : wxDialog(parent, wxID_ANY, "Input Values for Substitution Variables"), logic_(logic) {
    grid_ = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(440, 180));
    // Column 0 holds the fixed prompts and column 1 the values the user types.
    grid_->CreateGrid(static_cast<int>(logic_.rows().size()), 2);
    grid_->HideColLabels();
    grid_->HideRowLabels();
    grid_->SetDefaultCellBackgroundColour(kGridBackground);
    grid_->SetTabBehaviour(wxGrid::Tab_Leave);
    for (int row = 0; row < grid_->GetNumberRows(); ++row) {
        grid_->SetCellValue(row, 0, Shown(logic_.rows()[row].prompt));
        grid_->SetReadOnly(row, 0);
        grid_->SetCellBackgroundColour(row, 0, GetBackgroundColour());
    }
    // The fixed widths fit the two columns into the grid's 440 pixels.
    grid_->SetColSize(0, 260);
    grid_->SetColSize(1, 170);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "Continue");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid_, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CSubstitutionVarsDlg::OnContinue, this, wxID_OK);
    CentreOverParent(*this);
    // The cursor starts on the first value cell. With no rows, there is no cell to put it on.
    if (grid_->GetNumberRows() > 0) {
        grid_->SetGridCursor(0, 1);
    }
    grid_->SetFocus();
}

void CSubstitutionVarsDlg::OnContinue(wxCommandEvent&) {
    // A cell still being edited is committed first, so a value typed but not yet confirmed is
    // read.
    grid_->SaveEditControlValue();
    std::vector<std::string> values;
    // One value per row, in row order, matching logic_.rows().
    for (int row = 0; row < grid_->GetNumberRows(); ++row) {
        // A value goes into the statement in the statement's own encoding.
        values.push_back(EncodeLike(grid_->GetCellValue(row, 1).utf8_string(), logic_.query()));
    }
    // Continue decides the outcome. Cancelled ends as Cancel, so RunSubstitutionVars returns
    // false.
    switch (logic_.Continue(values)) {
        case SubstitutionVars::Outcome::Ok:
            EndModal(wxID_OK);
            break;
        case SubstitutionVars::Outcome::Cancelled:
            EndModal(wxID_CANCEL);
            break;
        // StayOpen leaves the dialog and its values as they are for another try.
        case SubstitutionVars::Outcome::StayOpen:
            break;
    }
}

}  // namespace vpx::querybox
