/*
 * Builds the window shared by the two-list dialogs. It places a left list, a column of four
 * buttons, a right list, and OK and Cancel below them. The lists allow several selected rows, and
 * both use the application columns. Subclasses fill a list with ShowRows and read it back with
 * SelectedRows or AllRows. These return the stored bytes of each row through StoredAppRow, not the
 * displayed text. The OK button and the cancel id get no handlers here, so each subclass binds its
 * own.
 */
#include "two_list_dialog.h"
#include "list_columns.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

namespace vpx::admin {
namespace {

wxListCtrl* MakeList(wxWindow* parent, int id) {
    // Two lists and the buttons between them fit in the main window; a list scrolls sideways to
    // its wider columns.
    auto* list = new wxListCtrl(parent, id, wxDefaultPosition, wxSize(300, 220),
                                wxLC_REPORT | wxBORDER_SUNKEN);
    AddListColumns(*list, AppListColumns);
    return list;
}

wxSizer* Labelled(wxWindow* parent, const char* label, wxListCtrl* list) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxBOTTOM, 4);
    column->Add(list, 1, wxEXPAND);
    return column;
}

}  // namespace

TwoListDialog::TwoListDialog(wxWindow* parent, const TwoListLayout& layout)
    : wxDialog(parent, wxID_ANY, layout.caption) {
    // The icon comes from the top-level window the dialog runs over; without one, the dialog keeps
    // the default icon.
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(parent), wxTopLevelWindow)) {
        SetIcons(frame->GetIcons());
    }
    // Created in reading order, which is the order Tab follows.
    left_ = MakeList(this, layout.leftId);
    auto* centre = new wxBoxSizer(wxVERTICAL);
    centre->AddStretchSpacer();
    // buttons_ keeps the layout's order, so subclasses can address the buttons by index.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new wxButton(this, layout.buttonIds[i], layout.buttonTexts[i]);
        centre->Add(buttons_[i], 0, wxEXPAND | wxBOTTOM, 8);
    }
    centre->AddStretchSpacer();
    right_ = MakeList(this, layout.rightId);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(Labelled(this, layout.leftLabel, left_), 1, wxEXPAND);
    lists->Add(centre, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    lists->Add(Labelled(this, layout.rightLabel, right_), 1, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    bottom->Add(ok, 0, wxRIGHT, 8);
    bottom->Add(new wxButton(this, layout.cancelId, "Cancel"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(lists, 1, wxEXPAND | wxALL, 10);
    top->Add(bottom, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // Escape sends the layout's cancel id instead of wxID_CANCEL, so the subclass's cancel handler
    // also runs for Escape.
    SetEscapeId(layout.cancelId);
    CentreOnParent();
}

void TwoListDialog::ShowRows(wxListCtrl* list, const std::vector<AppRow>& rows) {
    // The list is emptied first, so InsertStoredRow starts a fresh store. Appending at the end
    // keeps the given order.
    list->DeleteAllItems();
    for (const AppRow& row : rows) {
        InsertAppRow(*list, list->GetItemCount(), row);
    }
    // Refitting also binds the tooltip handler.
    FitListColumns(*list, AppListColumns);
    list->Refresh();
}

std::vector<AppRow> TwoListDialog::SelectedRows(const wxListCtrl* list) {
    std::vector<AppRow> rows;
    // Searching from -1 visits the selected rows from the top down.
    for (long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        rows.push_back(StoredAppRow(*list, item));
    }
    return rows;
}

std::vector<AppRow> TwoListDialog::AllRows(const wxListCtrl* list) {
    std::vector<AppRow> rows;
    // Every row, top first, as stored bytes.
    for (long item = 0; item < list->GetItemCount(); ++item) {
        rows.push_back(StoredAppRow(*list, item));
    }
    return rows;
}

}  // namespace vpx::admin
