// Editing one application's details: reading its rows for the details dialog, the checks of the
// dialog's OK (required fields, character rules, reserved keywords, the application's own data
// source, unique name and keyword) and the update of its SMS_Application and SMS_App_DataBase
// rows. No wx headers: the dialogs read their controls and call these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

inline constexpr const char* SelectApplicationMessage = "Select the Application.";
inline constexpr const char* NoAppNameMessage = "Please specify an application name.";
inline constexpr const char* NoAppKeywordMessage = "Please specify an application keyword.";
inline constexpr const char* NoDsnMessage = "Please specify a valid DSN.";
inline constexpr const char* BadLoginMessage =
    "Failed to connect to the database. Please verify that correct username and password was "
    "given.";
inline constexpr const char* ConnectFailedFormat =
    "Failed to connect to the database. The following error was returned:\n%sPlease verify that "
    "correct username and password was given.";
inline constexpr const char* NameExistsMessage =
    "An application with this name already exists.\nPlease enter a different application name.";
inline constexpr const char* KeywordExistsMessage =
    "An application with this keyword already exists.\nPlease enter a different application "
    "keyword.";
inline constexpr const char* DataSourceChangeQuestion =
    "Changing the application's database details will invalidate all queries. You will have to "
    "run the queries again and recompile the application. Do you wish to proceed?";

// The uniqueness check's modes.
inline constexpr const char* CheckBoth = "CheckBoth";
inline constexpr const char* CheckAppKeyWord = "CheckAppKeyWord";
inline constexpr const char* CheckAppName = "CheckAppName";

// The six values of the details dialog.
struct AppDetails {
    std::string name;
    std::string keyword;
    std::string synopsis;
    std::string dsn;
    std::string user;
    std::string password;
    bool operator==(const AppDetails&) const = default;
};

// App_Db_Id of the application being edited: the key of both row updates.
extern std::int32_t EditAppDbId;
// What the details dialog showed when it opened.
extern AppDetails EditAppOriginalValues;

// Reads the application's SMS_Application row by its exact name and then its data-source row
// (NULL synopsis and password read as empty), each on a fresh open of connection, and sets
// EditAppDbId. A database error is shown (plain box) and gives nothing.
std::optional<AppDetails> ReadAppForEdit(odbc::Connection& connection, const std::string& name);

// Name, keyword and data source name are given; otherwise the first missing one is shown.
bool CheckRequiredFields(const AppDetails& details);
// The required fields, the character rules of name, keyword and synopsis, and the reserved
// keywords, in that order; the first refusal has been shown.
bool CheckAppDetailsValues(const AppDetails& details);

// Opens connection on the application's own data source with its user name and password and
// closes it again. A failure is shown (warning icon) and gives false.
bool TestAppDatabaseConnection(odbc::Connection& connection, const AppDetails& details);
// The message for a failed test of the application's data source.
std::string AppConnectionFailureMessage(const std::string& errorText);

// Which uniqueness check an edit needs, comparing name and keyword with their opening values
// without regard to letter case; nothing when neither differs.
std::optional<std::string_view> UniquenessMode(const AppDetails& original,
                                               const AppDetails& edited);
// On a connection of its own: no application other than the edited one (EditAppDbId) has the
// new name and / or keyword as the engine compares them (SameOnEngine). A clash or a failure
// has been shown. The dialog's early answer; BeginAppDetailsUpdate checks again where it writes.
bool CheckAppNameKeywordUnique(std::string_view mode, const AppDetails& details);

// Letter case counting.
bool IsAppNameChanged(const AppDetails& original, const AppDetails& edited);
bool IsDatabaseDetailsChanged(const AppDetails& original, const AppDetails& edited);

// Opens connection and, in one transaction that first takes document::LockApplicationNames,
// checks the uniqueness that the edit calls for (UniquenessMode against EditAppOriginalValues),
// then writes the application row and its data-source row of EditAppDbId, all values bound,
// and leaves it open for CommitAppDetailsUpdate. A refusal for another designer's work runs it
// again; a clash (shown as CheckAppNameKeywordUnique shows it) or a failure (shown, "VPX
// Statewright") rolls back and closes.
bool BeginAppDetailsUpdate(odbc::Connection& connection, const AppDetails& details);
// The reload signal of source for the application name, in the open update's transaction. A
// failure is shown, rolls back and closes.
bool SignalInAppDetailsUpdate(odbc::Connection& connection, const std::string& source,
                              const std::string& name);
// In the open update's transaction: the application of that name loses its compiled rows and
// its users and is disabled, and the server is told to reload. A failure is shown, rolls back
// and closes.
bool UncompileAndDisableApp(odbc::Connection& connection, const std::string& name);
// Commits and closes; a failure is shown, rolls back and closes.
bool CommitAppDetailsUpdate(odbc::Connection& connection);
// Both rows or neither: BeginAppDetailsUpdate, then CommitAppDetailsUpdate.
bool UpdateAppDetails(odbc::Connection& connection, const AppDetails& details);

}  // namespace vpx::admin
