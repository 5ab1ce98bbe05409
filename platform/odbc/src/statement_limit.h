// How a statement on the server's file (SQLite) keeps to its data source's Timeout: it waits for
// a file another program holds until the Timeout, counted from its start, and one that runs
// longer is stopped there, as the MariaDB server stops a statement at its time limit.
#pragma once

#include <sql.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "state.h"

namespace vpx::odbc::detail {

// The text a statement stopped at its Timeout gives, with SQLSTATE HYT00.
inline constexpr const char* kQueryTimeoutText = "Query timeout expired";

// How long a statement waits between its tries on a file another program holds.
inline constexpr std::chrono::milliseconds kFileRetryPause{10};

// Cancels the call running on a connection when its deadline passes: a thread of its own calls
// SQLCancel on a spare statement of the connection, since the SQLite driver stops whatever runs
// on the connection (SQLite's interrupt), and cancelling the running statement's own handle
// would free its result while the call still uses it.
class Canceller {
  public:
    explicit Canceller(SQLHSTMT spare);
    Canceller(const Canceller&) = delete;
    Canceller& operator=(const Canceller&) = delete;
    ~Canceller();

    // The call about to run is cancelled at `deadline` unless Disarm comes first.
    void Arm(std::chrono::steady_clock::time_point deadline);
    // The call has ended: true when it was cancelled. No cancel arrives after this returns.
    bool Disarm();

  private:
    void Watch();

    SQLHSTMT spare_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool cancelled_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// After the session is prepared: a SQLite session whose driver was handed no wait of its own
// (WithDriverLockWait) waits for a held file by statement, the whole Timeout, and SQLite itself
// waits for nothing (a writing statement's second try would wait again); one opened with an
// answer wait (a test run's) also has its statements stopped at that Timeout, unless
// `stopLongStatements` is false (a connection that holds only its lock waits to the Timeout).
// Throws DbError.
void LimitFileStatements(ConnectionState& state, const std::string& connectionString,
                         std::chrono::seconds wait, bool stopLongStatements);

enum class StatementCall {
    Start,     // prepares or executes: the statement's Timeout starts, a held file is waited for
    Continue,  // fetches: the time left of its Timeout
};

// Runs `call` of `function` on `statement` (through the fault hook) within its connection's
// limits: a call that finds the file held is tried again until the statement's file wait has
// passed; a call still running when the statement's time limit passes is cancelled and fails
// with kQueryTimeoutText. Returns the call's result when it succeeded or found no data; throws
// its DbError otherwise.
SQLRETURN RunWithinLimits(Statement& statement, const char* function, StatementCall kind,
                          const std::function<SQLRETURN()>& call);

}  // namespace vpx::odbc::detail
