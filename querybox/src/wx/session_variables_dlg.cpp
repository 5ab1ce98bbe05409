// "Store Column Values": one row per result column; the check boxes and the identifier follow
// the rules of SessionVariables.
#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>

#include "query_dialogs.h"

namespace vpx::querybox {

namespace {

// These label grid columns 0 to 4 in order. ShowRow fills columns 0 and 1 with the name and index,
// and fills the rest through the SessionVariables column constants.
const char* const kHeaders[] = {"Column Name", "Column Index", "Store Column Value", "Send To User",
                                "Unique ID"};

}  // namespace

CSessionVariablesDlg::CSessionVariablesDlg(wxWindow* parent, SessionVariables& logic)
    : wxDialog(parent, wxID_ANY, "Store Column Values"), logic_(logic) {
    grid_ = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(560, 200));
    // There is one grid row per logic row, in the same order, so a grid row number indexes rows()
    // directly.
    grid_->CreateGrid(static_cast<int>(logic_.rows().size()), 5);
    grid_->HideRowLabels();
    grid_->SetDefaultCellBackgroundColour(kGridBackground);
    grid_->SetTabBehaviour(wxGrid::Tab_Leave);
    for (int col = 0; col < 5; ++col) {
        grid_->SetColLabelValue(col, kHeaders[col]);
    }
    for (int row = 0; row < grid_->GetNumberRows(); ++row) {
        // Columns 0 to 3 are read-only, so only the unique ID column can open a cell editor.
        for (int col = 0; col < 4; ++col) {
            grid_->SetReadOnly(row, col);  // the boxes change by click, never by typing
        }
        // The bool renderer draws the "1" that ShowRow writes as checked and "" as unchecked.
        grid_->SetCellRenderer(row, SessionVariables::StoreColumn, new wxGridCellBoolRenderer);
        grid_->SetCellRenderer(row, SessionVariables::SendColumn, new wxGridCellBoolRenderer);
        for (int col = 0; col < 2; ++col) {
            grid_->SetCellBackgroundColour(row, col, GetBackgroundColour());
        }
        ShowRow(row);
    }
    grid_->AutoSizeColumns();
    // The unique ID column is kept at least 140 pixels wide, leaving room to type an identifier.
    grid_->SetColSize(SessionVariables::UniqueIdColumn,
                      std::max(grid_->GetColSize(SessionVariables::UniqueIdColumn), 140));
    int width = 0;
    for (int col = 0; col < 5; ++col) {
        width += grid_->GetColSize(col);
    }
    // The minimum is the sum of the column widths plus 4 pixels, so no column needs scrolling into
    // view.
    grid_->SetMinSize(wxSize(width + 4, 200));  // every column in view
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid_, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // Clicks, opening an editor and ending an edit each go to SessionVariables, and the grid is
    // redrawn from its state.
    grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CSessionVariablesDlg::OnClick, this);
    grid_->Bind(wxEVT_GRID_EDITOR_SHOWN, &CSessionVariablesDlg::OnEditorShown, this);
    grid_->Bind(wxEVT_GRID_CELL_CHANGING, &CSessionVariablesDlg::OnChanging, this);
    Bind(wxEVT_BUTTON, &CSessionVariablesDlg::OnOk, this, wxID_OK);
    CentreOverParent(*this);
}

void CSessionVariablesDlg::ShowRow(int row) {
    const SessionVariables::Row& r = logic_.rows()[static_cast<std::size_t>(row)];
    grid_->SetCellValue(row, 0, Shown(r.name));
    grid_->SetCellValue(row, 1, Shown(r.index));
    grid_->SetCellValue(row, SessionVariables::StoreColumn, r.store ? "1" : "");
    grid_->SetCellValue(row, SessionVariables::SendColumn, r.send ? "1" : "");
    grid_->SetCellValue(row, SessionVariables::UniqueIdColumn, Shown(r.uniqueId));
}

// A click on a box column does not toggle the cell. It asks logic_.Click and then redraws the
// whole row from the logic's state. Skip still lets the grid move its cursor.
void CSessionVariablesDlg::OnClick(wxGridEvent& event) {
    const int col = event.GetCol();
    if (col == SessionVariables::StoreColumn || col == SessionVariables::SendColumn) {
        logic_.Click(static_cast<std::size_t>(event.GetRow()), col);
        ShowRow(event.GetRow());
        grid_->ForceRefresh();
    }
    event.Skip();
}

void CSessionVariablesDlg::OnEditorShown(wxGridEvent& event) {
    if (event.GetCol() == SessionVariables::UniqueIdColumn &&
        !logic_.CanEditUniqueId(static_cast<std::size_t>(event.GetRow()))) {
        // The veto keeps the editor closed for a row whose identifier may not be edited.
        event.Veto();
        return;
    }
    event.Skip();
}

void CSessionVariablesDlg::OnChanging(wxGridEvent& event) {
    // When EndEdit refuses the typed text, the veto keeps the cell's old value.
    if (!logic_.EndEdit(static_cast<std::size_t>(event.GetRow()),
                        event.GetString().utf8_string())) {
        event.Veto();
        return;
    }
    event.Skip();
}

void CSessionVariablesDlg::OnOk(wxCommandEvent&) {
    // A cell still being edited is committed first (passing through OnChanging), so Ok sees the
    // typed identifier.
    grid_->SaveEditControlValue();
    // When Ok returns false, the dialog stays open. Cancel keeps the default wxID_CANCEL handling.
    if (logic_.Ok()) {
        EndModal(wxID_OK);
    }
}

}  // namespace vpx::querybox
