/*
 * Shows a modal About box with the program's name, version and purpose. The dialog lives on the
 * stack, and the call returns only once the user closes it.
 */
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "db_manage_dlg.h"

namespace vpx::setup {

void ShowAboutBox(wxWindow* parent) {
    wxDialog about(parent, wxID_ANY, "About Schemion");
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&about, wxID_ANY, "Varuno Plexim Schemion Version 1.0"), 0, wxALL,
             12);
    top->Add(new wxStaticText(&about, wxID_ANY,
                              "Creates, records and removes the Varuno Plexim database."),
             0, wxLEFT | wxRIGHT, 12);
    // Using wxID_OK lets the dialog's default handling end the modal loop without a handler of its
    // own.
    auto* ok = new wxButton(&about, wxID_OK, "&OK");
    top->Add(ok, 0, wxALIGN_RIGHT | wxALL, 12);
    about.SetSizerAndFit(top);
    ok->SetDefault();
    about.ShowModal();
}

}  // namespace vpx::setup
