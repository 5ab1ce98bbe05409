/*
 * Keeps driver calls on a SQLite file within their connection's limits. LimitFileStatements, run
 * once per session, turns SQLite's own busy wait off and stores a file wait, plus a run limit and
 * a Canceller over a spare statement when long statements are to be stopped. RunWithinLimits wraps
 * each call: it arms the Canceller with the statement's remaining time, disarms it on return and
 * adds the elapsed time to statement.ran. On a held file it retries a starting call after short
 * pauses until statement.ran reaches the file wait.
 */
#include "statement_limit.h"

#include <algorithm>
#include <utility>

#include "bridge_internal.h"
#include "lock_wait.h"
#include "odbc_call.h"

namespace vpx::odbc::detail {

namespace {

using Clock = std::chrono::steady_clock;

// SQLite's result codes, which the SQLite driver gives as native codes.
constexpr long kSqliteBusy = 5;
// SQLite's interrupt result: a call stopped by the Canceller's SQLCancel fails with it.
constexpr long kSqliteInterrupt = 9;

bool FoundFileHeld(const DbError& error) {
    // The low byte is SQLite's primary result code, so extended busy codes match too.
    return (error.nativeCode() & 0xff) == kSqliteBusy ||
           error.driverText().find("database is locked") != std::string::npos;
}

}  // namespace

// Watch starts at once on its own thread; thread_ is declared after the mutex, condition and
// flags, so they exist before Watch reads them.
Canceller::Canceller(SQLHSTMT spare) : spare_(spare), thread_([this] { Watch(); }) {}

Canceller::~Canceller() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

void Canceller::Arm(Clock::time_point deadline) {
    {
        std::lock_guard lock(mutex_);
        deadline_ = deadline;
        cancelled_ = false;
    }
    changed_.notify_one();
}

bool Canceller::Disarm() {
    std::lock_guard lock(mutex_);
    deadline_.reset();
    return std::exchange(cancelled_, false);
}

void Canceller::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!deadline_) {
            changed_.wait(lock);
            continue;
        }
        // Woken at the deadline, by Arm or the destructor, or spuriously, so the deadline is
        // checked again before cancelling.
        changed_.wait_until(lock, *deadline_);
        if (deadline_ && Clock::now() >= *deadline_) {
            // Under the lock, so that Disarm returns only once no cancel is on its way. Not
            // through the fault hook: the cancel is no call of the program's.
            SQLCancel(spare_);
            cancelled_ = true;
            deadline_.reset();
        }
    }
}

void LimitFileStatements(ConnectionState& state, const std::string& connectionString,
                         std::chrono::seconds wait, bool stopLongStatements) {
    const long fileWaitMs = StatementFileWaitMilliseconds(connectionString, wait);
    if (state.dialect != Dialect::Access || fileWaitMs <= 0) {
        return;
    }
    // SQLite then waits for nothing, so every wait on a held file is the retry loop of
    // RunWithinLimits.
    Run(state, "PRAGMA busy_timeout = 0");
    state.fileWaitMs = fileWaitMs;
    if (wait.count() > 0 && stopLongStatements) {
        state.cancelStatement = state.NewStatement("");
        state.canceller = std::make_unique<Canceller>(state.cancelStatement->handle);
        state.runLimitMs = fileWaitMs;
    }
}

SQLRETURN RunWithinLimits(Statement& statement, const char* function, StatementCall kind,
                          const std::function<SQLRETURN()>& call) {
    ConnectionState* state = statement.owner;
    Canceller* canceller = state != nullptr ? state->canceller.get() : nullptr;
    const std::chrono::milliseconds fileWait(state != nullptr ? state->fileWaitMs : 0);
    const std::chrono::milliseconds limit(state != nullptr ? state->runLimitMs : 0);
    if (kind == StatementCall::Start) {
        statement.ran = {};
    }
    // The tries on a held file are one call to whoever measures calls
    // (fault::LongestCallMilliseconds): the wait is spent inside it.
    struct NoteWhole {
        Clock::time_point start = Clock::now();
        ~NoteWhole() { NoteCallTime(Clock::now() - start); }
    } whole;
    for (;;) {
        const Clock::time_point start = Clock::now();
        if (canceller != nullptr) {
            // The deadline is the limit less the time already spent: limit 30000 ms and ran 12000
            // ms give start plus 18 s.
            canceller->Arm(start + (limit - statement.ran));
        }
        const SQLRETURN rc = Odbc(function, call);
        const bool cancelled = canceller != nullptr && canceller->Disarm();
        statement.ran += Clock::now() - start;
        if (Succeeded(rc) || rc == SQL_NO_DATA) {
            return rc;
        }
        DbError error = ErrorOf(function, SQL_HANDLE_STMT, statement.handle);
        if (cancelled && error.nativeCode() == kSqliteInterrupt) {
            throw DbError("HYT00", error.nativeCode(), kQueryTimeoutText, error.driverText());
        }
        // Only a starting call is retried: with a file wait of 5000 ms and 4995 ms spent, it
        // pauses 5 ms, and a held file after that throws.
        if (kind != StatementCall::Start || !FoundFileHeld(error) || statement.ran >= fileWait) {
            throw error;
        }
        const Clock::time_point pauseStart = Clock::now();
        std::this_thread::sleep_for(
            std::min<Clock::duration>(kFileRetryPause, fileWait - statement.ran));
        statement.ran += Clock::now() - pauseStart;
    }
}

}  // namespace vpx::odbc::detail
