#include "transactions.h"

#include "bridge_internal.h"
#include "lock_wait.h"
#include "odbc_call.h"
#include "statement_limit.h"
#include "vpx/odbc/result_set.h"

namespace vpx::odbc::detail {
namespace {

bool IsMariaDbSession(const ConnectionState& state) {
    return state.dialect == Dialect::Oracle || state.dialect == Dialect::SqlServer;
}

void SetIsolation(ConnectionState& state, SQLULEN level) {
    Check(VPX_ODBC(SQLSetConnectAttr, state.dbc, SQL_ATTR_TXN_ISOLATION,
                   reinterpret_cast<SQLPOINTER>(level), 0),
          "SQLSetConnectAttr", SQL_HANDLE_DBC, state.dbc);
}

}  // namespace

void PrepareTransactions(ConnectionState& state, const std::string& connectionString) {
    state.configuredTimeoutMs = ConfiguredTimeoutMilliseconds(connectionString);
    if (IsMariaDbSession(state)) {
        SetIsolation(state, SQL_TXN_READ_COMMITTED);
    }
    state.statementTransactions = state.dialect == Dialect::Access;
}

void StartTransaction(ConnectionState& state, Isolation isolation) {
    state.begun = false;
    state.serializable = false;
    state.deferredBegin = isolation == Isolation::SingleStatement;
    if (state.statementTransactions) {
        return;  // SQLite is serializable; the transaction begins at its first statement
    }
    if (isolation == Isolation::Serializable && IsMariaDbSession(state)) {
        SetIsolation(state, SQL_TXN_SERIALIZABLE);
        state.serializable = true;
    }
    const SQLRETURN rc = VPX_ODBC(SQLSetConnectAttr, state.dbc, SQL_ATTR_AUTOCOMMIT,
                                  reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (!Succeeded(rc)) {
        DbError error = ErrorOf("SQLSetConnectAttr", SQL_HANDLE_DBC, state.dbc);
        RestoreIsolation(state);
        throw error;
    }
}

namespace {

// Runs a statement that begins or ends the transaction, counted as the call that does so on
// other engines (`call`): to the fault hook, beginning a transaction is SQLSetConnectAttr and
// ending it SQLEndTran however the engine is told, so the statements of a transaction count the
// same on every engine.
void RunAs(ConnectionState& state, const char* call, const char* sql) {
    auto statement = state.NewStatement(sql);
    std::string text = sql;
    RunWithinLimits(*statement, call, StatementCall::Start, [&] {
        return SQLExecDirect(statement->handle, reinterpret_cast<SQLCHAR*>(text.data()),
                             static_cast<SQLINTEGER>(text.size()));
    });
}

}  // namespace

void EnsureBegun(ConnectionState& state) {
    if (!state.inTransaction || !state.statementTransactions || state.begun) {
        return;
    }
    RunAs(state, "SQLSetConnectAttr", state.deferredBegin ? "BEGIN" : "BEGIN IMMEDIATE");
    state.begun = true;
}

void EndStatementTransaction(ConnectionState& state, bool commit) {
    if (!state.begun) {
        return;
    }
    try {
        RunAs(state, "SQLEndTran", commit ? "COMMIT" : "ROLLBACK");
    } catch (const DbError& error) {
        // SQLite rolls back the whole transaction of a writing statement it stopped at its
        // Timeout: nothing is left to roll back then.
        if (commit || error.driverText().find("no transaction is active") == std::string::npos) {
            throw;
        }
    }
    state.begun = false;
}

std::shared_ptr<Statement> TakeLock(ConnectionState& state, const bridge::Statement& step) {
    // Noted before it runs, so that a lock the engine granted is given back whatever fails.
    state.heldLocks.push_back(step.lock);
    std::optional<std::string> answer;
    std::shared_ptr<Statement> statement;
    try {
        statement = Run(state, step.sql, step.params);
        DescribeColumns(*statement);
        ResultSet rows(statement);
        if (rows.next()) {
            answer = rows.text(0);
        }
    } catch (const DbError&) {
        if (!state.inTransaction) {
            ReleaseLocks(state);
        }
        throw;
    }
    if (!state.inTransaction) {
        ReleaseLocks(state);
    }
    if (answer != "1") {
        throw answer ? bridge::LockWaitRanOut(step.lock)
                     : DbError("HY000", 0, "The lock on " + step.lock + " could not be taken.");
    }
    return statement;
}

void ReleaseLocks(ConnectionState& state) noexcept {
    std::vector<std::string> locks;
    locks.swap(state.heldLocks);
    for (const std::string& lock : locks) {
        try {
            // Part of ending the transaction, and counted so: the statements of a transaction
            // count the same on every engine.
            RunAs(state, "SQLEndTran", bridge::ReleaseOf(lock).sql.c_str());
        } catch (const DbError&) {
            // The session gives it back when it ends.
        }
    }
}

void RestoreIsolation(ConnectionState& state) noexcept {
    if (!state.serializable) {
        return;
    }
    state.serializable = false;
    try {
        SetIsolation(state, SQL_TXN_READ_COMMITTED);
    } catch (const DbError&) {
        // The session keeps the stricter level: later transactions wait more, never less.
    }
}

long LockWaitMilliseconds(ConnectionState& state) {
    if (state.lockWaitMs >= 0) {
        return state.lockWaitMs;
    }
    long wait = state.configuredTimeoutMs;
    if (wait == 0 && IsMariaDbSession(state)) {
        try {
            const std::string seconds =
                QueryScalar(state, "SELECT @@innodb_lock_wait_timeout").value_or("0");
            wait = std::stol(seconds) * 1000;
        } catch (const std::exception&) {
            wait = 0;  // unknown: the attempts alone bound a retry
        }
    }
    state.lockWaitMs = wait;
    return wait;
}

}  // namespace vpx::odbc::detail
