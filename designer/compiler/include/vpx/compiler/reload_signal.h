// How the designer tells the server that the configuration database changed: one update of the
// one-row table APP_RELOAD on the shared ConfigDatabase. The source text names who changed what;
// some sources signal only for an enabled application.
#pragma once

#include <cstdint>
#include <string>

namespace vpx::odbc {
class Connection;
}

namespace vpx::compiler {

inline constexpr const char* FromCompile = "From Compile";
inline constexpr const char* FromDeleteCompiledApps = "From Delete Compiled Apps";
inline constexpr const char* FromEnableOrDisableApps = "From Enable or Disable Apps";
inline constexpr const char* ChangesFromEditAppDetails = "Changes from Edit App Details";
inline constexpr const char* ChangesForAppKeyword = "Changes for App Keyword";
inline constexpr const char* FromAddUser = "From Add User";
inline constexpr const char* FromDeleteUser = "From Delete User";

// The values UpdateAppReload writes, and the column each selects.
inline constexpr const char* ReloadTrue = "true";         // reload
inline constexpr const char* KeywordChanged = "changed";  // appkeyword
inline constexpr const char* UsersEdited = "edited";      // users

// Sends what source calls for (the name is the application whose status decides, where one
// does; "From Compile" tests CurrentAppName instead). An unknown source sends nothing. After a
// status test or an update the shared connection is closed; the next use opens it again.
// Always 1.
int SignalServerReload(const std::string& source, const std::string& appName);

// The compile's signal, on its own connection and inside its transaction, so that the server
// is told exactly when the new rows are committed: "true" in the reload column when the
// application with that id is enabled. Throws odbc::DbError.
void SignalCompiledApplication(odbc::Connection& db, std::int64_t appId);

// "edited" sets the users column, "changed" the appkeyword column, anything else the reload
// column to "true". Runs in a transaction of its own that it commits; when the shared
// connection already holds its owner's transaction, the update joins it and the owner commits.
// A database error is shown and rolls back what this call began.
void UpdateAppReload(const std::string& value);

}  // namespace vpx::compiler
