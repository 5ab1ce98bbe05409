#include "vpx/odbc/retry.h"

#include <chrono>
#include <random>
#include <thread>

namespace vpx::odbc {
namespace {

using Clock = std::chrono::steady_clock;

// MariaDB's error numbers of a refusal for another connection's locks.
constexpr long kLockWaitTimeout = 1205;
constexpr long kDeadlock = 1213;
// SQLite's result codes for a file that another connection holds.
constexpr long kSqliteBusy = 5;
constexpr long kSqliteLocked = 6;

void RollBackQuietly(Connection& db) noexcept {
    try {
        db.rollback();
    } catch (const DbError&) {
        db.close();  // closing rolls back what the rollback could not
    }
}

// A short pause of random length before the next attempt, so that the connections that
// refused each other do not meet again at once.
void PauseBeforeAttempt(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<int> milliseconds(1, 10 * attempt);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
}

enum class Outcome { Kept, RolledBack };

// One attempt: begins, runs body and, when asked, commits. Throws what the work threw, the
// transaction rolled back.
Outcome Attempt(Connection& db, const TransactionBody& body, Isolation isolation, bool commit) {
    const bool began = db.beginTrans(isolation);
    try {
        if (!body()) {
            db.rollback();
            return Outcome::RolledBack;
        }
        if (commit && began) {
            db.commitTrans();
        }
    } catch (...) {
        RollBackQuietly(db);
        throw;
    }
    return Outcome::Kept;
}

bool Run(Connection& db, const TransactionBody& body, Isolation isolation, bool commit) {
    const Clock::time_point start = Clock::now();
    for (int attempt = 1;; ++attempt) {
        try {
            return Attempt(db, body, isolation, commit) == Outcome::Kept;
        } catch (const DbError& error) {
            if (!IsConflict(error) || attempt >= kMaxTransactionAttempts || !db.isOpen()) {
                throw;
            }
            const long limit = db.lockWaitMilliseconds();
            const auto used =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            if (limit > 0 && used.count() >= limit) {
                throw;
            }
        }
        PauseBeforeAttempt(attempt);
    }
}

}  // namespace

bool IsConflict(const DbError& error) {
    switch (error.nativeCode()) {
        case kLockWaitTimeout:
        case kDeadlock:
        case kSqliteBusy:
        case kSqliteLocked:
            return true;
        default:
            return error.sqlState() == "40001";
    }
}

bool BeginRetrying(Connection& db, const TransactionBody& body, Isolation isolation) {
    return Run(db, body, isolation, false);
}

bool RunTransaction(Connection& db, const TransactionBody& body, Isolation isolation) {
    return Run(db, body, isolation, true);
}

}  // namespace vpx::odbc
