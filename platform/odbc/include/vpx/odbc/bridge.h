// The dialect bridge: rewrites the closed list of constructs that MariaDB and SQLite spell
// differently from Oracle and SQL Server, and maps their errors to the texts the programs
// look for. Connection uses it; it is public so its rules can be tested one by one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vpx/odbc/dialect.h"
#include "vpx/odbc/error.h"
#include "vpx/odbc/param.h"

namespace vpx::odbc::bridge {

// One statement to run, with its parameters.
struct Statement {
    std::string sql;
    Params params;
    // Set for a step that takes a lock its transaction holds until it ends (a table lock on
    // MariaDB): what it locks. The step answers 1 when it got the lock and 0 when its wait ran
    // out; ReleaseOf gives the statement that gives the lock back.
    std::string lock = {};
    bool operator==(const Statement&) const = default;
};

// The primary key columns of a table of the connection's database (empty when unknown): what
// a foreign key that names only its parent table refers to.
using PrimaryKeyLookup = std::function<std::vector<std::string>(std::string_view table)>;

// Whether the database named like the "Oracle" account `account` (the name as the engine folds
// it) was made by the bridge's "create user": only such a database is the account's schema.
using AccountSchemaLookup = std::function<bool(const std::string& account)>;

// What the rules need to know of the session a statement runs in.
struct Session {
    PrimaryKeyLookup primaryKey;   // may be empty: bare references then stay as written
    AccountSchemaLookup accountSchema;  // may be empty: "drop user ... cascade" keeps databases
    bool backslashEscapes = true;  // the engine reads '\' in a literal as an escape
    // How long a table lock waits, in milliseconds: the data source's Timeout; 0 when it gives
    // none, the engine's own lock wait then.
    long lockWaitMs = 0;
};

// The statements to run in place of `sql` with `params` (usually one; account statements
// become several, with values of '?' markers written in as quoted literals where the engine
// cannot bind them). PassThrough returns the statement unchanged. Text inside string literals
// is never touched, except date and time literals on SQL Server.
std::vector<Statement> Rewrite(Dialect dialect, std::string_view sql, const Params& params = {},
                               const Session& session = {});

// On MariaDB a searched DELETE is told to read through an index that its condition can use, so
// that it never reads, and waits for, rows that other transactions hold; the engine refuses it,
// having touched nothing, when no index serves the condition. The statement to run then in
// place of `step`: `step` as the program wrote it; nullopt for any other step or error.
std::optional<Statement> AsWrittenAfterRefusal(const Statement& step, const DbError& error);

// The statement that gives back the lock that a step took (Statement::lock).
Statement ReleaseOf(const std::string& lock);
// The error of a lock step whose wait ran out: the engine's lock wait timeout, which
// IsConflict (retry.h) takes for another connection's work.
DbError LockWaitRanOut(const std::string& lock);

// The statement that takes back what `step` of a rewritten statement made (empty when it made
// nothing lasting): run for the steps before one that fails, so that an account statement stays
// all-or-nothing although the engine runs it as several.
std::string UndoOf(const Statement& step);

// Maps an engine error to what the real engine would have said, keeping the engine's own text
// in driverText(). `context` is the statement (or connection string without the password)
// that failed, used to name objects in the mapped text.
DbError MapError(Dialect dialect, const DbError& error, std::string_view context = {});

// The dialect of a data source judged from its definition alone (its driver, and ORACLE in its
// INITSTMT), for mapping the error of a connection that never opened. PassThrough when the
// data source is unknown or served by another driver.
Dialect DialectOfDataSource(std::string_view dsn);

}  // namespace vpx::odbc::bridge
