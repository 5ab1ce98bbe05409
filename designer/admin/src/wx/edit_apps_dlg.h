// "Edit Compiled Applications" and "Edit Uncompiled Applications": a list of applications whose
// Edit runs the details dialog on the selected one. The compiled list uses the shared
// administration connection, the uncompiled list a connection of its own.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <memory>

#include "vpx/admin/app_edit.h"
#include "vpx/admin/edit_apps.h"

namespace vpx::admin {

class EditAppsListDlg : public wxDialog {
  public:
    // Prepares and fills the list; false (the reason has been shown) when the dialog is to close.
    bool OnInitDialog();

  protected:
    EditAppsListDlg(wxWindow* parent, const char* caption, int listId, int editId,
                    const char* editLabel, int doneId, const char* query, int& lastEditedRow,
                    odbc::Connection* shared, AppFileAccess& files);
    ~EditAppsListDlg() override;
    void OnEdit(wxCommandEvent& event);

  private:
    const char* query_;
    AppFileAccess& files_;
    int& lastEditedRow_;
    std::unique_ptr<odbc::Connection> own_;  // when the list has a connection of its own
    odbc::Connection& connection_;
    wxListCtrl* list_;
    wxButton* edit_;
};

class CEditCompiledAppsDlg : public EditAppsListDlg {
  public:
    enum { IDC_APP_LIST = 1051, IDC_EDIT = 1028 };
    CEditCompiledAppsDlg(wxWindow* parent, AppFileAccess& files);
};

class CEditUncompiledAppsDlg : public EditAppsListDlg {
  public:
    enum { IDC_APP_LIST = 1057, IDC_EDIT = 1056 };
    CEditUncompiledAppsDlg(wxWindow* parent, AppFileAccess& files);
};

}  // namespace vpx::admin
