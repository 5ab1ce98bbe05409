// The two new-application dialogs: "Application Database Details" and "Application Details".
// Their rules are in vpx/app/new_app_rules.h; these windows read the controls, call the
// rules and end when the rules allow it.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "vpx/app/new_app_rules.h"

namespace vpx::app {

inline constexpr int IDC_DSN = 1004;
inline constexpr int IDC_USER = 1005;
inline constexpr int IDC_PASSWORD = 1006;
inline constexpr int IDC_TEST_CONNECTION = 1009;
inline constexpr int IDC_APP_NAME = 1013;
inline constexpr int IDC_APP_KEYWORD = 1014;
inline constexpr int IDC_APP_SYNOPSIS = 1015;
inline constexpr int IDC_ANONYMOUS = 1091;

class CAppDatabaseDetailsDlg : public wxDialog {
  public:
    CAppDatabaseDetailsDlg(wxWindow* parent, AppDatabaseConnector& connector);
    // What OK accepted.
    const document::AppDbDetails& details() const { return details_; }

  private:
    document::AppDbDetails TakeStrings() const;
    void OnOK(wxCommandEvent&);
    void OnTestConnection(wxCommandEvent&);

    AppDatabaseConnector& connector_;
    wxTextCtrl* dsn_;
    wxTextCtrl* user_;
    wxTextCtrl* password_;
    document::AppDbDetails details_;
};

class CAppDetailsDlg : public wxDialog {
  public:
    explicit CAppDetailsDlg(wxWindow* parent);
    // Empties the fields (and gives the name of an opened document when document::RegisteringOpenedApp)
    // before every run.
    int ShowModal() override;

  private:
    void OnInitDialog();
    void OnOK(wxCommandEvent&);
    void OnKeywordText(wxCommandEvent&);

    wxTextCtrl* name_;
    wxTextCtrl* keyword_;
    wxTextCtrl* synopsis_;
    wxCheckBox* anonymous_;
};

}  // namespace vpx::app
