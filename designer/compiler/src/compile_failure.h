// The message of a failed step of the compile: the cause that the engine's error names comes
// first (another designer's locks, a server gone), the step's own message after it.
#pragma once

#include "vpx/odbc/dialect.h"
#include "vpx/odbc/error.h"

namespace vpx::compiler::detail {

// The steps of the compile's transaction, in the order they run.
enum class Step { Lock, Delete, StoredColumns, Transitions, States, Signal, Commit };

// What an error of the engine or its driver says of why a statement failed.
enum class Cause {
    // Another connection's locks: a lock wait that ran out (on MariaDB error 1205, also for the
    // bridge's table locks), or a refusal for another connection's work (a deadlock, a busy
    // file) that held on until the transaction's attempts or the Timeout ran out.
    HeldByAnother,
    // The server went away, or stopped answering until the driver gave up on it.
    ServerLost,
    // The engine refused a row for one of its keys or constraints.
    RowRefused,
    Other,
};

Cause CauseOf(odbc::Dialect dialect, const odbc::DbError& error);

// Shows, once, the message of `step` failing with `error` on a connection of `dialect`.
void ShowFailure(Step step, odbc::Dialect dialect, const odbc::DbError& error);

}  // namespace vpx::compiler::detail
