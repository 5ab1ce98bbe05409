// Handles and state behind Connection and ResultSet.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vpx/odbc/dialect.h"
#include "vpx/odbc/param.h"

namespace vpx::odbc::detail {

struct ConnectionState;
class Canceller;

struct Column {
    std::string name;
    int sqlType = 0;
};

// One statement handle. The connection frees it when it closes first, so a result set that
// outlives its connection finds a null handle instead of a freed one.
struct Statement {
    SQLHSTMT handle = SQL_NULL_HANDLE;
    Dialect dialect = Dialect::PassThrough;
    std::vector<Column> columns;
    std::vector<std::optional<std::string>> row;
    bool onRow = false;
    bool finished = false;  // read past the last row
    std::string sql;        // for error mapping
    // The time its calls took since it was last prepared or executed (RunWithinLimits).
    std::chrono::steady_clock::duration ran{};
    // The connection it runs on; valid while handle is (the connection frees its statements
    // before it goes).
    ConnectionState* owner = nullptr;

    ~Statement() { Free(); }
    void Free();
};

struct ConnectionState {
    SQLHENV env = SQL_NULL_HANDLE;
    SQLHDBC dbc = SQL_NULL_HANDLE;
    bool open = false;
    bool inTransaction = false;
    bool autocommitPending = false;  // a transaction ended but autocommit is not yet back on
    // SQLite: transactions are begun and ended by statement, the driver's autocommit staying
    // on; begun once "BEGIN IMMEDIATE" (or "BEGIN" for a single statement) has run for the
    // open transaction.
    bool statementTransactions = false;
    bool begun = false;
    bool deferredBegin = false;
    // The open transaction asked for serializable isolation; the session's level is set back
    // when it ends.
    bool serializable = false;
    long configuredTimeoutMs = 0;  // ConfiguredTimeoutMilliseconds: 0 when none, at most a day
    mutable long lockWaitMs = -1;  // lockWaitMilliseconds(), once asked
    Dialect dialect = Dialect::PassThrough;
    bool backslashEscapes = true;  // MariaDB without NO_BACKSLASH_ESCAPES
    std::string dbmsName;
    std::string user;              // the login given in the connection string
    std::string reportedDatabase;  // the bridge's database name, when it decides it
    long queryTimeoutSeconds = 0;  // given to each statement of a driver that takes it; 0: none
    // SQLite (LimitFileStatements): how long a statement waits for a file another program holds
    // (0: as the driver waits), and how long it may run before it is cancelled (0: no limit),
    // through a spare statement of the connection.
    long fileWaitMs = 0;
    long runLimitMs = 0;
    std::unique_ptr<Canceller> canceller;
    std::shared_ptr<Statement> cancelStatement;
    // The locks the open transaction took (bridge::Statement::lock), given back when it ends.
    std::vector<std::string> heldLocks;
    std::vector<std::weak_ptr<Statement>> statements;

    ~ConnectionState();
    void FreeHandles();
    // A new statement handle on the connection; throws DbError.
    std::shared_ptr<Statement> NewStatement(const std::string& sql);
};

// Binds `params` to `statement` and runs `sql` on it; the buffers live until it returns.
void ExecuteOn(Statement& statement, const std::string& sql, const Params& params);
// Prepares sql on statement once, for ExecutePrepared.
void PrepareOn(Statement& statement, const std::string& sql);
// Binds params and runs the prepared statement; the rows it affected, -1 when unknown. Throws
// DbError, also when the connection has been closed since.
long ExecutePrepared(Statement& statement, const Params& params);
// Reads the result's column descriptions after execution.
void DescribeColumns(Statement& statement);

}  // namespace vpx::odbc::detail
