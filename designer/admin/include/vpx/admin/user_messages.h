// Texts of the Add New User, Delete Users, provisioning and Compiled Applications dialogs.
#pragma once

namespace vpx::admin {

// Add New User.
inline constexpr const char* NoFirstNameMessage = "Please specify User First Name.";
inline constexpr const char* NoLastNameMessage = "Please specify User Last Name.";
inline constexpr const char* NoMobileNoMessage = "Please specify User Mobile No.";
inline constexpr const char* ApostropheInNameMessage =
    "' is not allowed in user's first or last name. Please enter valid User's First Name.";
inline constexpr const char* MobileNoInUseFormat =
    "Cannot add user '%s %s' as User Mobile No is not unique.";
inline constexpr const char* UserAddedFormat = "User '%s %s' added successfully.";

// Delete Users.
inline constexpr const char* SelectUserToDeleteMessage = "Select the user you want to delete.";
inline constexpr const char* DeleteOneUserFormat =
    "This will permanently remove the user '%s %s' from Varuno Plexim database. Do you want to "
    "proceed?";
inline constexpr const char* DeleteSelectedUsersQuestion =
    "This will permanently remove the selected users from the Varuno Plexim database. Do you "
    "want to proceed?";

// Delete, Grant, Revoke or Make Default on a listed user whom another designer deleted, or whose
// row now holds another number, since the list was filled: nothing was done, for him or for
// anybody in his place.
inline constexpr const char* UserChangedFormat =
    "The user '%s %s' has been deleted or changed since the list was filled, so nothing has been "
    "done for him. Please open the dialog again to see the users as they are now.";

// User Application Provisioning and its picker.
inline constexpr const char* MakeDefaultCaption = "Statewright";
inline constexpr const char* SelectUserMessage = "Please select a user.";
inline constexpr const char* SelectUserFirstMessage = "Please Select the user first.";
inline constexpr const char* SelectApplicationFirstMessage = "Please first select an Application.";
inline constexpr const char* RevokeQuestionFormat = "Are you sure you want to revoke '%s'.";
inline constexpr const char* AlreadyProvisionedMessage =
    "Selected application is already provisioned for user";
// Grant of an application that another designer deleted since the picker's list was filled.
inline constexpr const char* AppGoneFormat =
    "The application '%s' has been deleted since the list was filled, so it has not been "
    "granted. Please open the dialog again to see the applications as they are now.";
// Make Default on an application that was revoked from the user, or deleted, since his list was
// filled.
inline constexpr const char* NoLongerProvisionedMessage =
    "The selected application is no longer provisioned for this user. His default application "
    "has not been changed.";
// What the Access driver says when asked for distinct rows over the synopsis column.
inline constexpr const char* AccessDistinctMemoError =
    "Cannot include Memo, OLE, or Hyperlink Object when you select unique values (APP_SYNOPSIS). ";

}  // namespace vpx::admin
