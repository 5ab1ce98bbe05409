// "Query Result" (the page the mobile user would receive, with its length), the control's
// property pages, and where the dialogs open.
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "query_dialogs.h"
#include "vpx/querybox/shown_page.h"

namespace vpx::querybox {

namespace {

constexpr int kMoreId = wxID_HIGHEST + 202;
constexpr int kStopId = wxID_HIGHEST + 203;

}  // namespace

// page_ keeps the page as shown, NUL symbols and added breaks included. OnCopy needs its list of
// added positions later.
CQueryResultDlg::CQueryResultDlg(wxWindow* parent, const std::string& page, bool moreEnabled)
    : wxDialog(parent, wxID_ANY, "Query Result"), page_(ShowPage(ShownCharacters(page))) {
    text_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(page_.text), wxDefaultPosition,
                           wxSize(360, 120), wxTE_MULTILINE | wxTE_READONLY);
    // Copy is handled here so that the added breaks can be left out of the copied text.
    text_->Bind(wxEVT_TEXT_COPY, &CQueryResultDlg::OnCopy, this);
    // The characters shown but for the added breaks; wide enough for a page of a million.
    const std::size_t characters = CharacterCount(page_.text) - page_.added.size();
    auto* length = new wxTextCtrl(this, wxID_ANY, std::to_string(characters),
                                  wxDefaultPosition, wxSize(90, -1), wxTE_READONLY);
    auto* more = new wxButton(this, kMoreId, "More");
    auto* stop = new wxButton(this, kStopId, "Stop");
    // More is enabled, and made the Enter default, only when the caller allows another page.
    more->Enable(moreEnabled);
    if (moreEnabled) {
        more->SetDefault();
    }
    auto* lengthRow = new wxBoxSizer(wxHORIZONTAL);
    lengthRow->Add(new wxStaticText(this, wxID_ANY, "Message Length"), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    lengthRow->Add(length);
    lengthRow->AddStretchSpacer();
    lengthRow->Add(more, 0, wxRIGHT, 8);
    lengthRow->Add(stop);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(text_, 1, wxEXPAND | wxALL, 10);
    top->Add(lengthRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // Escape and the close box act as Stop. They end with wxID_CANCEL, which ShowQueryResult maps
    // to Stop.
    SetEscapeId(kStopId);
    // More ends with wxID_OK, the only result that ShowQueryResult reads as More.
    more->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    CentreOverParent(*this);
}

void CQueryResultDlg::OnCopy(wxClipboardTextEvent& event) {
    long from = 0;
    long to = 0;
    text_->GetSelection(&from, &to);
    // With no added breaks, the box holds the page's own characters, so the default copy is
    // already right. An empty selection also copies nothing of ours.
    if (page_.added.empty() || from >= to) {
        event.Skip();  // the box copies the page's own characters itself
        return;
    }
    // The selection's positions are used as character indices into page_.text. PageText drops
    // every added break that falls inside them.
    const wxString copied = wxString::FromUTF8(
        PageText(page_, static_cast<std::size_t>(from), static_cast<std::size_t>(to)));
    // The event is not skipped, so if the clipboard cannot be opened, nothing is copied.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(copied));
        wxTheClipboard->Close();
    }
}

void CentreOverParent(wxDialog& dialog) {
    if (dialog.GetParent() != nullptr) {
        dialog.CentreOnParent();
    } else {
        dialog.CentreOnScreen();
    }
}

CPropertyPagesDlg::CPropertyPagesDlg(wxWindow* parent, const std::string& object,
                                     const std::vector<std::string>& captions) {
    // The sheet is built in two steps: default-constructed, then created here before the buttons
    // and pages are added.
    Create(parent, wxID_ANY, wxString::FromUTF8(object + " Properties"));
    CreateButtons(wxOK | wxCANCEL);
    for (const std::string& caption : captions) {
        auto* page = new wxPanel(GetBookCtrl());
        // This minimum size keeps the empty pages from shrinking the sheet to its tabs.
        page->SetMinSize(wxSize(320, 160));
        GetBookCtrl()->AddPage(page, wxString::FromUTF8(caption));
    }
    LayoutDialog();
    CentreOverParent(*this);
}

}  // namespace vpx::querybox
