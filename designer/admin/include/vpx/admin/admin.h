// The administration dialogs that the main frame's Application and User menus run, one entry
// function per dialog: each constructs its dialog, runs it modally over parent and destroys it.
//
// AdminDatabase is the list dialogs' shared connection to the configuration database; the main
// frame closes it when it closes and releases it when it is destroyed.
#pragma once

#include <memory>

class wxWindow;

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

class AppFileAccess;

void RunEnableDisableAppsDlg(wxWindow* parent);     // "Enable or Disable Compiled Applications"
void RunAccessModeDlg(wxWindow* parent);            // "Manage Access Mode of Compiled Applications"
// The edit dialogs reach the designer's document window through files.
void RunEditCompiledAppsDlg(wxWindow* parent, AppFileAccess& files);    // "Edit Compiled Applications"
void RunEditUncompiledAppsDlg(wxWindow* parent, AppFileAccess& files);  // "Edit Uncompiled Applications"
void RunDeleteCompiledAppsDlg(wxWindow* parent);    // "Delete Compiled Applications"
void RunDeleteUncompiledAppsDlg(wxWindow* parent);  // "Delete Uncompiled Applications"
void RunAddUserDlg(wxWindow* parent);               // "Add New User"
void RunDeleteUsersDlg(wxWindow* parent);           // "Delete Users"
void RunUserProvisioningDlg(wxWindow* parent);      // "User Application Provisioning"

// The shared connection of the list dialogs, created at program start (unopened).
std::unique_ptr<odbc::Connection>& AdminDatabase();
void CreateAdminDatabase();
// Closes it when it is open.
void CloseAdminDatabase();
// Closes, deletes and clears it.
void ReleaseAdminDatabase();

}  // namespace vpx::admin
