// Small helpers that lay out the pages' rows of label, control and unit.
#pragma once

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vpx::servercfg {

// Adds "label [edit] unit" to a three-column grid and returns the edit.
inline wxTextCtrl* AddEditRow(wxWindow* page, wxFlexGridSizer* grid, int id, const wxString& label,
                              const wxString& unit = {}) {
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(page, id);
    grid->Add(edit, 0, wxEXPAND);
    grid->Add(new wxStaticText(page, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
    return edit;
}

inline wxFlexGridSizer* NewRowGrid() {
    auto* grid = new wxFlexGridSizer(3, wxSize(8, 6));
    grid->AddGrowableCol(1);
    return grid;
}

}  // namespace vpx::servercfg
