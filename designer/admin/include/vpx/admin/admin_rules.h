// What the administration dialogs have in common: their texts, the reserved keywords, the
// identity-variable test, how a failed connection is reported, the application rows of their
// lists, and the statement batch rule of the dialogs that keep one transaction open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vpx::odbc {
class Connection;
class DbError;
}  // namespace vpx::odbc

namespace vpx::admin {

inline constexpr const char* DsnErrorCaption = "DSN Error";
// The edit and delete dialogs' answer to a file that is not the application's own.
inline constexpr const char* NotOriginalFileMessage =
    "The selected file was not the application's original file. Please select the file that VPX "
    "Statewright generated for this application.";

inline constexpr const char* NotSetUpDeleteCompiledMessage =
    "You have not set-up the configuration database for Varuno Plexim. Please run Schemion "
    "Utility that comes with Varuno Plexim and try again.";
inline constexpr const char* NotSetUpMessage =
    "You do not have a Schemion set-up for Varuno Plexim. Please run Schemion Utility that comes "
    "with Varuno Plexim and try again.";
inline constexpr const char* BatchQuestion =
    "Maximum database operation limit of the server reached.\nPlease press ok to commit changes "
    "to database or press cancel to rollback.";

// The list statements of the edit and delete dialogs.
inline constexpr const char* CompiledAppsQuery =
    "select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where app_id in (select app_id "
    "from state_transition);";
inline constexpr const char* UncompiledAppsQuery =
    "select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where app_id not in (select "
    "app_id from state_transition);";

// True when the statement, read in lower case, holds neither "&&firstname&&" nor "&&lastname&&".
bool IsQueryFreeOfIdentityVariables(std::string_view query);

// The message for a failed connection: the fixed server message when the driver's text holds
// "ORA-12545", else the driver's text.
std::string ConnectionFailureMessage(const odbc::DbError& error);
// Opens connection with the designer's account on the configuration data source. A failure is
// shown (information icon, the program's caption; a registry store that cannot be read with its
// words), the connection closed, and false returned.
bool OpenAdminConnection(odbc::Connection& connection);

// Rolls back what is open and closes; never throws (a failed rollback ends with the close).
void RollBackAndClose(odbc::Connection& connection) noexcept;

// One row of an application list; a NULL synopsis reads as empty.
struct AppRow {
    std::string name;
    std::string keyword;
    std::string synopsis;
    bool operator==(const AppRow&) const = default;
};

// Runs a list statement (no parameters) and returns its rows in the order the statement gives
// them. Throws odbc::DbError.
std::vector<AppRow> ReadAppRows(odbc::Connection& connection, std::string_view sql);
// The rows as a list that inserts each row at the top shows them: reversed.
std::vector<AppRow> TopInserted(std::vector<AppRow> rows);

// The counter of the batch rule: each counted statement adds 2, and at 30 or more the user is
// asked to commit or roll back; the caller then begins a new transaction.
class StatementBatch {
  public:
    // Adds one counted statement; true when the batch question is due now (the counter is then
    // back at 0).
    bool Count();
    unsigned count() const { return counter_; }
    void Reset() { counter_ = 0; }

  private:
    unsigned counter_ = 0;
};

// Asks the batch question (OK and Cancel, question icon, the program's caption); true for OK.
bool AskCommitBatch();

}  // namespace vpx::admin
