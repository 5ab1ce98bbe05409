/*
 * Opens ODBC connections and runs statements on them, with a rewrite step between the caller's SQL
 * and the driver. `Connection::open` builds a new `ConnectionState` locally: handles, connection
 * (retried once with upper-cased credentials for bridged logins), session, transactions and time
 * limits. Only when all of that succeeds is it stored in `state_`. `execute` and `query` turn SQL
 * into one or more steps through `Plan` and run them in order; a failing step undoes the earlier
 * ones newest first, then the error is mapped for the dialect. Ending a driver-level transaction
 * marks autocommit as pending, and every call that goes through `RequireReady` retries restoring
 * it first.
 */
#include "vpx/odbc/connection.h"

#include <algorithm>
#include <utility>

#include "answer_wait.h"
#include "bridge_internal.h"
#include "connection_string_parts.h"
#include "lock_wait.h"
#include "odbc_call.h"
#include "state.h"
#include "statement_limit.h"
#include "transactions.h"
#include "vpx/odbc/bridge.h"
#include "vpx/odbc/connection_string.h"

namespace vpx::odbc {
namespace detail {

// Freeing here means a state discarded by a failing `open` still disconnects and frees its
// handles.
ConnectionState::~ConnectionState() {
    FreeHandles();
}

// Can run twice in a row, as `close` does followed by the destructor: the second pass finds null
// handles, an empty statement list and `open` false. The order matters: statements go before the
// connection, the transaction ends before disconnecting, and the connection handle is freed before
// the environment.
void ConnectionState::FreeHandles() {
    canceller.reset();  // before the statement it cancels through goes
    cancelStatement.reset();
    // Statements still held by a `ResultSet` or `PreparedStatement` are freed here so that no
    // statement handle outlives its connection handle; expired entries are skipped.
    for (auto& weak : statements) {
        if (auto statement = weak.lock()) {
            statement->Free();
        }
    }
    statements.clear();
    if (dbc != SQL_NULL_HANDLE) {
        if (open) {
            // With statement transactions, the open transaction is ended with `false` (rolled
            // back) through the same path `EndTransaction` uses; otherwise the driver rolls back.
            if (inTransaction && statementTransactions) {
                try {
                    EndStatementTransaction(*this, false);
                } catch (const DbError&) {
                    // disconnecting rolls back what the statement could not
                }
            } else if (inTransaction) {
                VPX_ODBC(SQLEndTran, SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            }
            VPX_ODBC(SQLDisconnect, dbc);
        }
        VPX_ODBC(SQLFreeHandle, SQL_HANDLE_DBC, dbc);
        dbc = SQL_NULL_HANDLE;
    }
    if (env != SQL_NULL_HANDLE) {
        VPX_ODBC(SQLFreeHandle, SQL_HANDLE_ENV, env);
        env = SQL_NULL_HANDLE;
    }
    open = false;
    inTransaction = false;
    heldLocks.clear();  // the session's end gave them back
}

// Each statement copies the connection's current dialect and keeps a raw back-pointer to this
// state. It is registered weakly, so `FreeHandles` can reach it without keeping it alive.
std::shared_ptr<Statement> ConnectionState::NewStatement(const std::string& sql) {
    auto statement = std::make_shared<Statement>();
    statement->dialect = dialect;
    statement->sql = sql;
    statement->owner = this;
    Check(VPX_ODBC(SQLAllocHandle, SQL_HANDLE_STMT, dbc, &statement->handle), "SQLAllocHandle",
          SQL_HANDLE_DBC, dbc);
    // `queryTimeoutSeconds` is set only for `PassThrough` connections in `open`, so bridged
    // statements get no driver timeout.
    if (queryTimeoutSeconds > 0) {
        // A driver without query timeouts says so and runs the statement all the same.
        VPX_ODBC(SQLSetStmtAttr, statement->handle, SQL_ATTR_QUERY_TIMEOUT,
                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(queryTimeoutSeconds)), 0);
    }
    // Pruning expired entries on every allocation stops the list from growing by one entry for
    // each statement ever run.
    std::erase_if(statements, [](const std::weak_ptr<Statement>& s) { return s.expired(); });
    statements.push_back(statement);
    return statement;
}

// The zero-filled 512-byte buffer holds at most 511 characters plus the terminator, and the text
// is returned up to the first nul.
std::string GetInfoText(ConnectionState& state, SQLUSMALLINT info) {
    SQLCHAR buffer[512] = {};
    SQLSMALLINT length = 0;
    Check(VPX_ODBC(SQLGetInfo, state.dbc, info, buffer, sizeof buffer, &length), "SQLGetInfo",
          SQL_HANDLE_DBC, state.dbc);
    return reinterpret_cast<const char*>(buffer);
}

// Allocates and executes in one call. The caller owns the returned statement and reads any rows
// through `DescribeColumns` and `ResultSet`.
std::shared_ptr<Statement> Run(ConnectionState& state, const std::string& sql,
                               const Params& params) {
    auto statement = state.NewStatement(sql);
    ExecuteOn(*statement, sql, params);
    return statement;
}

namespace {

// `text` is taken by value because `SQLDriverConnect` wants a non-const buffer.
// `SQL_DRIVER_NOPROMPT` means the driver never opens a dialog, and the completed connection string
// written to `out` is discarded.
SQLRETURN DriverConnect(ConnectionState& state, std::string text) {
    SQLCHAR out[1024] = {};
    SQLSMALLINT outLength = 0;
    return VPX_ODBC(SQLDriverConnect, state.dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                    static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &outLength,
                    SQL_DRIVER_NOPROMPT);
}

}  // namespace
}  // namespace detail

Connection::Connection() = default;
Connection::Connection(Connection&&) noexcept = default;
// Closes this connection first so its handles are freed rather than dropped; the self-move check
// stops a connection from closing itself.
Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        state_ = std::move(other.state_);
    }
    return *this;
}
Connection::~Connection() {
    close();
}

// Defaults: no wait (`0` seconds) and `TimeLimit::Statement`.
void Connection::open(const std::string& connectionString) {
    open(connectionString, std::chrono::seconds{0});
}

void Connection::open(const std::string& connectionString, std::chrono::seconds wait) {
    open(connectionString, wait, TimeLimit::Statement);
}

void Connection::open(const std::string& connectionString, std::chrono::seconds wait,
                      TimeLimit limit) {
    using namespace detail;
    // Closing first means a reopen never keeps the old session. Until the final move the new state
    // is local, so any throw destroys it with its handles and leaves the connection closed.
    close();
    auto state = std::make_unique<ConnectionState>();
    Check(VPX_ODBC(SQLAllocHandle, SQL_HANDLE_ENV, SQL_NULL_HANDLE, &state->env), "SQLAllocHandle",
          SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    Check(VPX_ODBC(SQLSetEnvAttr, state->env, SQL_ATTR_ODBC_VERSION,
                   reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          "SQLSetEnvAttr", SQL_HANDLE_ENV, state->env);
    Check(VPX_ODBC(SQLAllocHandle, SQL_HANDLE_DBC, state->env, &state->dbc), "SQLAllocHandle",
          SQL_HANDLE_ENV, state->env);
    // The dialect the data source name implies, known before connecting. It only decides the login
    // retry and how a connect error is mapped; the session's real dialect comes later from the
    // DBMS name.
    const Dialect expected =
        bridge::DialectOfDataSource(ConnectionAttributeValue(connectionString, "DSN"));
    // Negative waits become zero, for example -5 s becomes 0 s, and anything above `LongestWait`
    // is cut to it; a zero wait sets no login timeout.
    wait = std::clamp<std::chrono::seconds>(wait, {}, LongestWait);
    if (wait.count() > 0) {
        // The standard login timeout, for the drivers that honour it.
        VPX_ODBC(SQLSetConnectAttr, state->dbc, SQL_ATTR_LOGIN_TIMEOUT,
                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(wait.count())), 0);
    }
    // Under `LockWaits` the read timeout is derived from the connection string's configured
    // timeout and the wait; otherwise it equals the wait.
    const std::chrono::seconds readWait =
        limit == TimeLimit::LockWaits
            ? LockWaitsReadTimeout(ConfiguredTimeoutMilliseconds(connectionString), wait)
            : wait;
    // `used` is the caller's string with the driver's lock-wait and answer-wait attributes added;
    // the retry, the user name and `LimitStatementTime` all read it.
    std::string used =
        WithDriverAnswerWait(WithDriverLockWait(connectionString, wait), wait, readWait);
    SQLRETURN rc = DriverConnect(*state, used);
    if (!Succeeded(rc)) {
        DbError error = ErrorOf("SQLDriverConnect", SQL_HANDLE_DBC, state->dbc);
        // The engines these data sources stand for fold account names and passwords to upper
        // case, and the bridge creates accounts that way; a login typed in lower case is the
        // same login.
        const std::string uid = ConnectionAttributeValue(connectionString, "UID");
        const std::string pwd = ConnectionAttributeValue(connectionString, "PWD");
        // Example: UID `scott`, PWD `tiger`, an expected Oracle or SQL Server dialect and native
        // code 1045 retry as `SCOTT`/`TIGER`. Credentials that are already upper case are not
        // retried, because the retry would send the same login again.
        bool retry = (expected == Dialect::Oracle || expected == Dialect::SqlServer) &&
                     error.nativeCode() == 1045 && (uid != ToUpper(uid) || pwd != ToUpper(pwd));
        std::string upper = WithCredentials(used, ToUpper(uid), ToUpper(pwd));
        // If the retry also fails, the first error is reported with the caller's redacted string,
        // not the upper-cased one.
        if (retry && Succeeded(DriverConnect(*state, upper))) {
            used = upper;
        } else {
            // The login as typed is the one to report.
            throw bridge::MapError(expected, error, RedactConnectionString(connectionString));
        }
    }
    state->open = true;
    // Read from `used`, so after a successful retry this is the upper-case name that
    // `UseAccountSchema` switches to.
    state->user = ConnectionAttributeValue(used, "UID");
    state->dbmsName = GetInfoText(*state, SQL_DBMS_NAME);
    PrepareSession(*state);
    PrepareTransactions(*state, connectionString);
    // Either lock waits or statement time is limited, never both; `LimitFileStatements` always
    // runs and is told which mode was chosen.
    if (limit == TimeLimit::LockWaits) {
        LimitLockWaits(*state, wait);
    } else {
        LimitStatementTime(*state, used);
    }
    LimitFileStatements(*state, connectionString, wait, limit == TimeLimit::Statement);
    // A real engine's driver takes the wait per statement; the bridged engines have theirs (the
    // MariaDB driver's read timeout, the SQLite statements' own wait and limit).
    if (state->dialect == Dialect::PassThrough) {
        state->queryTimeoutSeconds = static_cast<long>(wait.count());
    }
    state_ = std::move(state);
}

bool Connection::isOpen() const {
    return state_ && state_->open;
}

void Connection::close() {
    if (state_) {
        state_->FreeHandles();
        state_.reset();
    }
}

namespace {

// A null state and a closed one are refused alike with SQLSTATE 08003.
detail::ConnectionState& RequireOpen(const std::unique_ptr<detail::ConnectionState>& state) {
    if (!state || !state->open) {
        throw DbError("08003", 0, "The connection is not open.");
    }
    return *state;
}

// Turns autocommit back on after a transaction ended. When that fails the connection would
// silently hold later statements in a transaction nobody commits, so every later call tries
// again first.
void RestoreAutocommit(detail::ConnectionState& state) {
    if (!state.autocommitPending) {
        return;
    }
    detail::Check(VPX_ODBC(SQLSetConnectAttr, state.dbc, SQL_ATTR_AUTOCOMMIT,
                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0),
                  "SQLSetConnectAttr", SQL_HANDLE_DBC, state.dbc);
    // Cleared only after the driver accepts the change, so a failure leaves the flag set and the
    // next `RequireReady` tries again.
    state.autocommitPending = false;
}

// An open connection in autocommit mode unless a transaction is open.
detail::ConnectionState& RequireReady(const std::unique_ptr<detail::ConnectionState>& state) {
    detail::ConnectionState& ready = RequireOpen(state);
    RestoreAutocommit(ready);
    return ready;
}

// `AsWritten` yields one step with the caller's text and parameters. Otherwise the rewriter gets
// callbacks that run catalogue queries on this same connection while it plans.
std::vector<bridge::Statement> Plan(detail::ConnectionState& state, std::string_view sql,
                                    const Params& params, Rewrite rewrite) {
    if (rewrite == Rewrite::AsWritten) {
        return {{std::string(sql), params}};
    }
    bridge::Session session;
    session.backslashEscapes = state.backslashEscapes;
    session.primaryKey = [&state](std::string_view table) {
        return detail::PrimaryKeyColumns(state, table);
    };
    session.accountSchema = [&state](const std::string& account) {
        return detail::IsAccountSchema(state, account);
    };
    session.lockWaitMs = state.configuredTimeoutMs;
    return bridge::Rewrite(state.dialect, sql, params, session);
}

// Undoes, newest first, what the steps before `failed` made; the first error is what the
// caller hears of, so failures here are not reported.
void TakeBack(detail::ConnectionState& state, const std::vector<bridge::Statement>& steps,
              std::size_t failed) {
    // `j-- > 0` visits `failed - 1` down to `0`: with `failed` = 3 it undoes steps 2, 1 and 0, and
    // with 0 it undoes nothing. The failing step itself is never undone.
    for (std::size_t j = failed; j-- > 0;) {
        const std::string undo = bridge::UndoOf(steps[j]);
        if (undo.empty()) {
            continue;
        }
        try {
            detail::Run(state, undo);
        } catch (const DbError&) {
        }
    }
}

// Runs one step; a deletion that the engine refused for want of an index runs as written.
std::shared_ptr<detail::Statement> RunStep(detail::ConnectionState& state,
                                           const bridge::Statement& step) {
    // A lock step runs no SQL of its own; `TakeLock` acquires the lock.
    if (!step.lock.empty()) {
        return detail::TakeLock(state, step);
    }
    try {
        return detail::Run(state, step.sql, step.params);
    } catch (const DbError& error) {
        // The step is retried as written only when the refusal qualifies; any other error is
        // rethrown unchanged.
        const std::optional<bridge::Statement> asWritten = bridge::AsWrittenAfterRefusal(step, error);
        if (!asWritten) {
            throw;
        }
        return detail::Run(state, asWritten->sql, asWritten->params);
    }
}

}  // namespace

// Returns -1 unless `SQLRowCount` succeeds. With several steps each one overwrites `rows`, so the
// last successful count is the result. `EnsureBegun` runs before every step.
long Connection::execute(std::string_view sql, const Params& params, Rewrite rewrite) {
    detail::ConnectionState& state = RequireReady(state_);
    long rows = -1;
    const std::vector<bridge::Statement> steps = Plan(state, sql, params, rewrite);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        try {
            detail::EnsureBegun(state);
            auto statement = RunStep(state, steps[i]);
            SQLLEN count = -1;
            if (detail::Succeeded(VPX_ODBC(SQLRowCount, statement->handle, &count))) {
                rows = static_cast<long>(count);
            }
        } catch (const DbError& error) {
            // The error is mapped against the caller's original SQL, not the rewritten step.
            TakeBack(state, steps, i);
            throw bridge::MapError(state.dialect, error, sql);
        }
    }
    return rows;
}

// Only a plan of exactly one step, with no parameters added by the rewrite and no lock, can be
// prepared. If preparation fails, the freshly allocated statement is released when `statement`
// goes out of scope.
PreparedStatement Connection::prepare(std::string_view sql) {
    detail::ConnectionState& state = RequireReady(state_);
    const std::vector<bridge::Statement> steps = Plan(state, sql, {}, Rewrite::Bridged);
    // A lock step is no statement to run again: its lock is held from its one run.
    if (steps.size() != 1 || !steps[0].params.empty() || !steps[0].lock.empty()) {
        throw DbError("HY000", 0, "The statement cannot be prepared: " + std::string(sql));
    }
    auto statement = state.NewStatement(steps[0].sql);
    try {
        detail::EnsureBegun(state);
        detail::PrepareOn(*statement, steps[0].sql);
    } catch (const DbError& error) {
        throw bridge::MapError(state.dialect, error, sql);
    }
    return PreparedStatement(std::move(statement));
}

PreparedStatement::PreparedStatement(std::shared_ptr<detail::Statement> statement)
    : statement_(std::move(statement)) {}
PreparedStatement::PreparedStatement(PreparedStatement&&) noexcept = default;
PreparedStatement& PreparedStatement::operator=(PreparedStatement&&) noexcept = default;
PreparedStatement::~PreparedStatement() = default;

// The inner handler re-prepares as written at most once. The outer handler maps every error,
// including one from that retry, using the statement's current SQL.
long PreparedStatement::execute(const Params& params) {
    try {
        try {
            return detail::ExecutePrepared(*statement_, params);
        } catch (const DbError& error) {
            const std::optional<bridge::Statement> asWritten =
                bridge::AsWrittenAfterRefusal({statement_->sql, {}}, error);
            if (!asWritten) {
                throw;
            }
            // Prepared again as written, for this and every later execution.
            detail::PrepareOn(*statement_, asWritten->sql);
            // Storing the new text means later executions run the re-prepared form, and a later
            // refusal is judged against it.
            statement_->sql = asWritten->sql;
            return detail::ExecutePrepared(*statement_, params);
        }
    } catch (const DbError& error) {
        throw bridge::MapError(statement_->dialect, error, statement_->sql);
    }
}

// Unlike `execute`, `EnsureBegun` runs once before all the steps. Only the last step's statement
// becomes the result set; earlier statements are released as they are replaced.
ResultSet Connection::query(std::string_view sql, const Params& params, Rewrite rewrite) {
    detail::ConnectionState& state = RequireReady(state_);
    std::vector<bridge::Statement> steps = Plan(state, sql, params, rewrite);
    std::shared_ptr<detail::Statement> last;
    // `step` lives outside the loop so the handler knows how many steps ran. If `DescribeColumns`
    // fails after all steps have run, `step` equals `steps.size()` and every step is undone.
    std::size_t step = 0;
    try {
        detail::EnsureBegun(state);
        for (; step < steps.size(); ++step) {
            last = RunStep(state, steps[step]);
        }
        detail::DescribeColumns(*last);
    } catch (const DbError& error) {
        // As in execute: a statement of several steps is all or nothing.
        TakeBack(state, steps, step);
        throw bridge::MapError(state.dialect, error, sql);
    }
    return ResultSet(std::move(last));
}

// Refuses a nested transaction. It returns false without starting one when the driver reports
// `SQL_TC_NONE`, and `Transaction` stores that false so its commit and rollback do nothing.
bool Connection::beginTrans(Isolation isolation) {
    detail::ConnectionState& state = RequireReady(state_);
    if (state.inTransaction) {
        throw DbError("25000", 0, "A transaction is already open on this connection.");
    }
    SQLUSMALLINT capable = SQL_TC_NONE;
    detail::Check(VPX_ODBC(SQLGetInfo, state.dbc, SQL_TXN_CAPABLE, &capable, 0, nullptr),
                  "SQLGetInfo", SQL_HANDLE_DBC, state.dbc);
    if (capable == SQL_TC_NONE) {
        return false;
    }
    detail::StartTransaction(state, isolation);
    state.inTransaction = true;
    return true;
}

namespace {

// With statement transactions, only the flag and the locks are reset. The driver path also
// restores isolation and autocommit. If `SQLEndTran` fails, `inTransaction` stays true.
void EndTransaction(detail::ConnectionState& state, SQLSMALLINT completion) {
    if (state.statementTransactions) {
        try {
            detail::EndStatementTransaction(state, completion == SQL_COMMIT);
        } catch (const DbError& error) {
            throw bridge::MapError(state.dialect, error);
        }
        state.inTransaction = false;
        detail::ReleaseLocks(state);
        return;
    }
    SQLRETURN rc = VPX_ODBC(SQLEndTran, SQL_HANDLE_DBC, state.dbc, completion);
    if (!detail::Succeeded(rc)) {
        throw bridge::MapError(state.dialect,
                               detail::ErrorOf("SQLEndTran", SQL_HANDLE_DBC, state.dbc));
    }
    state.inTransaction = false;
    detail::ReleaseLocks(state);
    detail::RestoreIsolation(state);
    // The flag is set before the attempt so that a failure is left for `RequireReady` to retry.
    state.autocommitPending = true;
    // The transaction has ended: a failure to turn autocommit back on must not report it as
    // failed. The next call on the connection tries again before it runs.
    try {
        RestoreAutocommit(state);
    } catch (const DbError&) {
    }
}

}  // namespace

// Uses `RequireOpen`, so a pending autocommit restore is not attempted before committing.
void Connection::commitTrans() {
    detail::ConnectionState& state = RequireOpen(state_);
    if (!state.inTransaction) {
        throw DbError("25000", 0, "No transaction is open on this connection.");
    }
    EndTransaction(state, SQL_COMMIT);
}

// Returns quietly when there is nothing to roll back, so a repeated rollback or the `Transaction`
// destructor cannot fail on a closed connection.
void Connection::rollback() {
    if (!state_ || !state_->open || !state_->inTransaction) {
        return;
    }
    EndTransaction(*state_, SQL_ROLLBACK);
}

bool Connection::inTransaction() const {
    return state_ && state_->inTransaction;
}

// With statement transactions the answer comes from the flag; otherwise from the driver, after
// `RequireReady` has retried any pending restore.
bool Connection::autocommit() const {
    detail::ConnectionState& state = RequireReady(state_);
    if (state.statementTransactions) {
        return !state.inTransaction;
    }
    SQLULEN value = SQL_AUTOCOMMIT_ON;
    detail::Check(VPX_ODBC(SQLGetConnectAttr, state.dbc, SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr),
                  "SQLGetConnectAttr", SQL_HANDLE_DBC, state.dbc);
    return value == SQL_AUTOCOMMIT_ON;
}

long Connection::lockWaitMilliseconds() const {
    return detail::LockWaitMilliseconds(RequireOpen(state_));
}

std::string Connection::databaseName() const {
    return detail::ReportedDatabaseName(RequireOpen(state_));
}

std::string Connection::dbmsName() const {
    return RequireOpen(state_).dbmsName;
}

Dialect Connection::dialect() const {
    return RequireOpen(state_).dialect;
}

Transaction::Transaction(Connection& connection, Isolation isolation)
    : connection_(connection), open_(connection.beginTrans(isolation)) {}

// Rolls back only a transaction that was neither committed nor rolled back through this object.
Transaction::~Transaction() {
    if (open_) {
        try {
            connection_.rollback();
        } catch (const DbError&) {
            // Nothing more can be done for a rollback that fails while unwinding.
        }
    }
}

void Transaction::commit() {
    if (open_) {
        // `open_` is cleared only after the commit succeeds, so a failed commit is still rolled
        // back by the destructor.
        connection_.commitTrans();
        open_ = false;
    }
}

void Transaction::rollback() {
    if (open_) {
        // Cleared before rolling back, so a throwing rollback is not attempted again by the
        // destructor.
        open_ = false;
        connection_.rollback();
    }
}

}  // namespace vpx::odbc
