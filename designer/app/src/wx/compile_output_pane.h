// The compile output pane's window: a child dialog with one read-only multi-line edit that shows
// the compile's lines in blue on white.
#pragma once

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string_view>

namespace vpx::app {

inline constexpr int IDC_COMPILE_OUTPUT = 1075;

// A read-only edit with the pane's colours.
class CColorEdit : public wxTextCtrl {
  public:
    explicit CColorEdit(wxWindow* parent);
};

class CCompileOutputDlg : public wxPanel {
  public:
    explicit CCompileOutputDlg(wxWindow* parent);
    void SetText(std::string_view text);
    wxString GetText() const { return edit_->GetValue(); }

  private:
    CColorEdit* edit_;
};

}  // namespace vpx::app
