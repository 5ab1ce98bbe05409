/*
 * Builds the Help menu's About box: the about bitmap, three lines of text and a default OK button
 * in one row, sized to fit and centred on the parent.
 */
#include "about_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "tool_bitmaps.h"

namespace vpx::app {

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Statewright") {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, AboutBitmap()), 0, wxALL, 10);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, "VPX Statewright Version 1.0"), 0, wxBOTTOM, 6);
    texts->Add(new wxStaticText(this, wxID_ANY, "SMS application designer"), 0, wxBOTTOM, 6);
    texts->Add(new wxStaticText(this, wxID_ANY, "Copyright (C) Varuno Plexim"), 0);
    row->Add(texts, 1, wxALL, 10);
    // With id wxID_OK the button ends the dialog through wxDialog's own handling, and as the
    // default button it also answers Enter.
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 10);
    SetSizerAndFit(row);
    CentreOnParent();
}

}  // namespace vpx::app
