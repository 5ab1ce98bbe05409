// How a connection's transactions meet the engine: the isolation of its sessions, SQLite's
// transactions begun by statement, and how long a statement may wait for a lock.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "state.h"
#include "vpx/odbc/bridge.h"
#include "vpx/odbc/connection.h"

namespace vpx::odbc::detail {

// After the session is prepared: read committed on MariaDB, as the engines its data sources
// stand for have it (a search then locks only the rows it finds, not the gaps between them);
// transactions by statement on SQLite; the data source's Timeout. Throws DbError.
void PrepareTransactions(ConnectionState& state, const std::string& connectionString);

// The engine's side of beginTrans, once autocommit may be turned off. Throws DbError, the
// session then as before.
void StartTransaction(ConnectionState& state, Isolation isolation);
// Before a statement runs: an open SQLite transaction that has not begun on the engine begins
// there ("BEGIN IMMEDIATE", or "BEGIN" for a single statement). Throws DbError; nothing has
// begun then.
void EnsureBegun(ConnectionState& state);
// Commits (commit) or rolls back the engine's transaction. Throws DbError when that fails; the
// transaction is then still open. For transactions by statement only.
void EndStatementTransaction(ConnectionState& state, bool commit);
// After any transaction has ended: the session's own isolation again. Never throws.
void RestoreIsolation(ConnectionState& state) noexcept;

// Runs a step that takes a lock for the open transaction (bridge::Statement::lock), which then
// holds it until it ends; outside a transaction the lock is given back at once, as the step's
// own transaction ends. Throws bridge::LockWaitRanOut when the wait ran out, DbError for other
// failures. Returns the step's statement.
std::shared_ptr<Statement> TakeLock(ConnectionState& state, const bridge::Statement& step);
// After a transaction has ended: gives back the locks it took. Never throws: a lock that
// cannot be given back goes with the session.
void ReleaseLocks(ConnectionState& state) noexcept;

// Connection::lockWaitMilliseconds.
long LockWaitMilliseconds(ConnectionState& state);

}  // namespace vpx::odbc::detail
