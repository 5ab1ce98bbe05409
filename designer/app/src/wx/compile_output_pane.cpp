#include "compile_output_pane.h"

#include <wx/sizer.h>

namespace vpx::app {

CColorEdit::CColorEdit(wxWindow* parent)
    : wxTextCtrl(parent, IDC_COMPILE_OUTPUT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxVSCROLL | wxTE_DONTWRAP) {
    SetForegroundColour(wxColour(0, 0, 255));
    SetBackgroundColour(wxColour(255, 255, 255));
    SetDefaultStyle(wxTextAttr(wxColour(0, 0, 255), wxColour(255, 255, 255)));
}

CCompileOutputDlg::CCompileOutputDlg(wxWindow* parent)
    : wxPanel(parent, wxID_ANY), edit_(new CColorEdit(this)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(edit_, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // Escape in the pane leaves it alone.
    edit_->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        if (e.GetKeyCode() != WXK_ESCAPE) {
            e.Skip();
        }
    });
}

void CCompileOutputDlg::SetText(std::string_view text) {
    // The compile ends its lines with "\r\n"; the edit wants plain line breaks.
    wxString value = wxString::FromUTF8(text.data(), text.size());
    value.Replace("\r\n", "\n");
    edit_->SetValue(value);
}

}  // namespace vpx::app
