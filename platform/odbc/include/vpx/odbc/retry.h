// A transaction that is run again when the engine refused it for another connection's work: a
// deadlock whose victim it was, or a database that stayed busy. Several designers share one
// configuration database, and such a refusal says nothing about the work itself.
#pragma once

#include <functional>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/error.h"

namespace vpx::odbc {

// How often a refused transaction is tried at most, the first attempt included.
inline constexpr int kMaxTransactionAttempts = 8;

// True when the engine refused a statement or a commit because of another connection's locks,
// so that the same work may succeed when tried afresh: MariaDB's deadlock and lock wait
// timeout, a serialization failure (SQLSTATE 40001), SQLite's busy or locked database.
bool IsConflict(const DbError& error);

// The work of one transaction: runs its statements on the connection inside the transaction
// and returns true to keep them, false to roll them back (nothing is tried again then). It may
// be run more than once, so everything it decides is read inside it, and whatever it computes
// for the caller it sets afresh on every run.
using TransactionBody = std::function<bool()>;

// Begins a transaction on db and runs body in it, leaving the transaction open when body keeps
// its work (true). When a statement of body throws a conflict (IsConflict), the transaction is
// rolled back and begun and run again, at most kMaxTransactionAttempts times in all and only
// while db.lockWaitMilliseconds() has not passed since the first attempt began. False when
// body rolled back; any other error, or the last conflict, is thrown after the rollback.
bool BeginRetrying(Connection& db, const TransactionBody& body,
                   Isolation isolation = Isolation::Default);

// BeginRetrying, then the commit; a conflict at the commit runs the whole again as well. True
// when committed, false when body rolled back; throws as BeginRetrying does, the transaction
// rolled back.
bool RunTransaction(Connection& db, const TransactionBody& body,
                    Isolation isolation = Isolation::Default);

}  // namespace vpx::odbc
