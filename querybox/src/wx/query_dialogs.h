// The wx dialogs of the Query Box.
#pragma once

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/propdlg.h>

#include <string>
#include <vector>

#include "vpx/querybox/display_text.h"
#include "vpx/querybox/query_editor.h"
#include "vpx/querybox/query_ui.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/querybox/shown_page.h"

class wxTextCtrl;
class wxCheckBox;

namespace vpx::querybox {

// A text of the control as a window shows it (see display_text.h).
inline wxString Shown(const std::string& bytes) {
    return wxString::FromUTF8(DisplayText(bytes));
}

// Centres a dialog over the host window it belongs to, or on the screen without one.
void CentreOverParent(wxDialog& dialog);

// The grid background of the Query Box's dialogs (RGB 255, 255, 224).
inline const wxColour kGridBackground(255, 255, 224);

// "Query Editor": Run keeps it open, Exit (Escape, the close box) may close it.
class CQueryEditorDlg : public wxDialog {
  public:
    CQueryEditorDlg(wxWindow* parent, QueryEditor& editor, QueryUi& ui);

  private:
    void ReadControls();
    void OnRun(wxCommandEvent&);
    void OnExit(wxCommandEvent&);
    void OnClose(wxCloseEvent&);
    void TryExit();

    QueryEditor& editor_;
    QueryUi& ui_;
    // The texts as the editor was given them: an unchanged text goes back byte for byte.
    std::string givenStatement_;
    std::string givenNavMsg_;
    std::string givenResultMsg_;
    wxTextCtrl* statement_;
    wxTextCtrl* resultMsg_;
    wxTextCtrl* navMsg_;
    wxCheckBox* store_;
};

// "Input Values for Substitution Variables".
class CSubstitutionVarsDlg : public wxDialog {
  public:
    CSubstitutionVarsDlg(wxWindow* parent, SubstitutionVars& logic);

  private:
    void OnContinue(wxCommandEvent&);

    SubstitutionVars& logic_;
    wxGrid* grid_;
};

// "Store Column Values".
class CSessionVariablesDlg : public wxDialog {
  public:
    CSessionVariablesDlg(wxWindow* parent, SessionVariables& logic);

  private:
    void ShowRow(int row);
    void OnClick(wxGridEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnChanging(wxGridEvent& event);
    void OnOk(wxCommandEvent&);

    SessionVariables& logic_;
    wxGrid* grid_;
};

// "Query Result": one page, More and Stop. A very long line or word of the page is shown broken
// and a NUL shown as the symbol for null (see shown_page.h); Copy gives the page's own characters
// as shown, and Message Length counts them.
class CQueryResultDlg : public wxDialog {
  public:
    CQueryResultDlg(wxWindow* parent, const std::string& page, bool moreEnabled);

  private:
    void OnCopy(wxClipboardTextEvent& event);

    ShownPage page_;
    wxTextCtrl* text_;
};

// The control's property pages: one empty page per caption (the pages have no controls of
// their own), OK and Cancel.
class CPropertyPagesDlg : public wxPropertySheetDialog {
  public:
    CPropertyPagesDlg(wxWindow* parent, const std::string& object,
                      const std::vector<std::string>& captions);
};

}  // namespace vpx::querybox
