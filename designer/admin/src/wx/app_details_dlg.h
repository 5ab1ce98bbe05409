// "Edit Application Details": name, keyword, synopsis and the application's own data source.
// OK runs the checks and applies the edit; every refusal leaves the dialog open as typed.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "vpx/admin/app_edit.h"

namespace vpx::admin {

class CEditAppDetailsDlg : public wxDialog {
  public:
    enum {
        IDC_APP_NAME = 1030,
        IDC_APP_KEYWORD = 1031,
        IDC_APP_PASSWORD = 1032,
        IDC_APP_USER = 1033,
        IDC_APP_DSN = 1034,
        IDC_APP_SYNOPSIS = 1035,
    };

    CEditAppDetailsDlg(wxWindow* parent, const AppDetails& values, AppFileAccess& files);

    // Shows the values and keeps them as EditAppOriginalValues.
    void OnInitDialog();

    bool accepted() const { return accepted_; }
    bool throughDataSource() const { return throughDataSource_; }

  private:
    wxTextCtrl* AddField(wxSizer& grid, int id, const char* label, long style);
    AppDetails Values() const;
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnKeywordText(wxCommandEvent& event);

    bool accepted_ = false;
    bool throughDataSource_ = false;
    AppDetails values_;
    AppFileAccess& files_;
    wxTextCtrl* name_;
    wxTextCtrl* keyword_;
    wxTextCtrl* synopsis_;
    wxTextCtrl* dsn_;
    wxTextCtrl* user_;
    wxTextCtrl* password_;
};

}  // namespace vpx::admin
