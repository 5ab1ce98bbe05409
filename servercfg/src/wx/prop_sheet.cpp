/*
 * Enforces the sheet's page-leaving rule: OnPageChanging and OnOk ask the page being left to take
 * its values back. When that page refuses, the change is vetoed or the dialog stays open. Pages
 * are added in tab order, so an index into pages_ is also the book's page index.
 */
#include "prop_sheet.h"

#include <wx/artprov.h>
#include <wx/bookctrl.h>
#include <wx/cshelp.h>

namespace vpx::servercfg {

CPropSheet::CPropSheet(const wxString& caption) {
    SetSheetStyle(wxPROPSHEET_NOTEBOOK);
    Create(nullptr, wxID_ANY, caption);
    CreateButtons(wxOK | wxCANCEL);
    SetIcon(wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_FRAME_ICON));
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CPropSheet::OnPageChanging, this);
    Bind(wxEVT_BUTTON, &CPropSheet::OnOk, this, wxID_OK);
    // No help file comes with the program: help requests do nothing.
    Bind(wxEVT_HELP, [](wxHelpEvent&) {});
}

void CPropSheet::AddConfigPage(ConfigPage* page, const wxString& tab) {
    pages_.push_back(page);
    // Only the first page added is selected.
    GetBookCtrl()->AddPage(page, tab, pages_.size() == 1);
}

void CPropSheet::FinishPages() {
    LayoutDialog();
    GetBookCtrl()->SetSelection(0);
}

void CPropSheet::OnPageChanging(wxBookCtrlEvent& event) {
    const int old = event.GetOldSelection();
    // The old selection is negative when no page was showing yet.
    if (old >= 0 && static_cast<std::size_t>(old) < pages_.size() && !pages_[old]->TakeValues()) {
        event.Veto();
    }
}

void CPropSheet::OnOk(wxCommandEvent&) {
    const int current = GetBookCtrl()->GetSelection();
    if (current >= 0 && !pages_[static_cast<std::size_t>(current)]->TakeValues()) {
        return;
    }
    EndModal(wxID_OK);
}

}  // namespace vpx::servercfg
