// The designer's way to the configuration database: where its data source and engine are
// recorded, the account it connects as, the one shared connection `ConfigDatabase`, the engine
// rule for explicit transactions, and the test whether the open application is registered.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "vpx/shared/config_registry.h"

namespace vpx::odbc {
class Connection;
}

namespace vpx::document {

// Where the configuration database is recorded, under the names this module has always used.
inline constexpr const char* DesignerRegistryKey = config::DesignerKey;
using config::AccountNameValue;
using config::AccountPasswordValue;
using config::DatabaseServerValue;
using config::DefaultAccountName;
using config::DefaultAccountPassword;
using config::EngineAccess;
using config::EngineOracle;
using config::EngineSqlServer;
using config::UserDsnValue;

// Each value is read into a 100-byte buffer: a value of 100 bytes or more (with its NUL) reads
// as empty, as does a missing key or value. Every reader of the registry here (these, the
// account, the connection string and the engine rules below) throws registry::StoreError when
// the registry store cannot be read: a failure is never taken for a value not recorded. Program
// handlers that do not catch it leave it to the program, which shows it (ShowStoreError).
std::string GetConfigDsn();
std::string GetDatabaseServerName();

// The account every designer connection uses.
std::string ConfigAccountName();
std::string ConfigAccountPassword();

// "DSN=%s;UID=%s;PWD=%s" with the given data source (GetConfigDsn() when omitted) and the account;
// values are quoted so that nothing typed can add an attribute.
std::string ConfigConnectionString();
std::string ConfigConnectionString(std::string_view dsn);

// True when GetDatabaseServerName() is exactly "SQL Server" or "Access".
bool IsSqlServerOrAccess();
// Whether two application names (or keywords) are one as the engine's columns compare them:
// without regard to letter case on SQL Server and Access, exactly on Oracle. ignoreCase is
// IsSqlServerOrAccess(), read once by the caller.
bool SameOnEngine(std::string_view a, std::string_view b, bool ignoreCase);

// Takes table's exclusive lock for connection's open transaction, as its first statement: the
// transactions that check a value is unique among the table's rows before they write it (an
// application's name and keyword, a user's mobile number) so end one after the other, and none
// checks while another has written and not yet committed. "lock table T in exclusive mode" on
// Oracle, the table hint TABLOCKX on SQL Server and Access (what the engines here make of them:
// platform/odbc's README). Throws vpx::odbc::DbError.
void LockForUniqueCheck(odbc::Connection& connection, std::string_view table);

// Begins a transaction on connection only when IsSqlServerOrAccess(); returns what beginning it
// returned, false when nothing was begun. Throws vpx::odbc::DbError when beginning fails.
bool BeginTransForEngine(odbc::Connection& connection);

// The shared connection: null at start, created by the first OpenConfigDatabase. Whoever
// releases it commits or rolls back first; ReleaseConfigDatabase closes, deletes and clears it.
std::unique_ptr<odbc::Connection>& ConfigDatabase();
void ReleaseConfigDatabase();

// After a database error that no dialog handled: closes ConfigDatabase, which rolls back what
// its owner had begun; the object stays, so that whoever holds it sees a closed connection.
void AbandonConfigTransaction();

// Called while an exception that a handler left is being caught: a database error or a registry
// store that cannot be read is shown (its text, the program's caption) after
// AbandonConfigTransaction, and true returned; false for any other exception.
bool ShowFailureLeftByHandler();

// Returns ConfigDatabase open, reusing an open one and retrying the open of a closed one; null
// after a failure, which it has reported ("Unable to connect to database server. ..." when the
// error text holds "ORA-12545", else the driver's text; information icon; a registry store that
// cannot be read with its words).
odbc::Connection* OpenConfigDatabase();

enum class Registration { Registered, NotRegistered, Unknown };

// Whether CurrentAppName is the name of a SMS_Application row (exact, case-sensitive, compared
// here, not in SQL). Unknown after a database error or a registry store that cannot be read,
// which has been shown.
Registration CheckApplicationInDb();
// CheckApplicationInDb() == Registered: false also after a database error.
bool IsApplicationInDb();

}  // namespace vpx::document
