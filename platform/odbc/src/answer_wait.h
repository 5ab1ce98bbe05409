// How long a connection waits for its engine to answer, in the driver's own terms.
#pragma once

#include <chrono>
#include <string>

#include "state.h"

namespace vpx::odbc::detail {

// How much sooner than the driver's read timeout a MariaDB statement time limit runs out: the
// server's own cancel must reach the driver while it still listens.
inline constexpr long kCancelMarginMs = 250;

// The answer wait that leaves a statement time limit of `timeoutMs` (1 or more) room for that
// margin: the Timeout and kCancelMarginMs, rounded up to whole seconds (the MariaDB driver's
// read timeout counts whole seconds); at most LongestWait.
std::chrono::seconds AnswerWaitFor(long timeoutMs);

// The connection string to hand the driver so that it waits no longer than `wait` for the
// engine. MariaDB's driver takes no query timeout and ignores the login timeout while the server
// does not answer; it takes its connect, read and write timeouts (whole seconds) from the
// connection string, so a connection that reaches it is given them, unless the string already
// sets them (the string's own values hold over the data source's). Any other string is returned
// unchanged.
std::string WithDriverAnswerWait(const std::string& connectionString, std::chrono::seconds wait);
// As above, with the read timeout `readWait` in place of `wait` (TimeLimit::LockWaits).
std::string WithDriverAnswerWait(const std::string& connectionString, std::chrono::seconds wait,
                                 std::chrono::seconds readWait);

// The driver's read timeout that the connection string `used` sets (READ_TIMEOUT), in whole
// seconds: 0 when it sets none; at most kLongestReadTimeoutSeconds. The data source's entry
// does not count: a connection that was given no wait of its own has no statement time limit.
long ReadTimeoutSeconds(const std::string& used);

// The statement time limit, in milliseconds, for a MariaDB session whose driver stops reading
// after `readTimeoutSeconds` (0: never): the Timeout `timeoutMs` (0: none), yet no later than
// kCancelMarginMs before the read timeout, so that the server's own cancel arrives while the
// driver still listens; 0 for no limit. Either value is held to LongestWait.
long StatementTimeLimitMilliseconds(long readTimeoutSeconds, long timeoutMs);

// Gives a MariaDB session opened with the connection string `used` a statement time limit when
// that string sets the driver's read timeout (given by WithDriverAnswerWait, or asked for by the
// caller): as above, with the session's configured Timeout. A statement that waits longer, for
// another connection's lock for instance, is then cancelled by the server, which says so, and
// the connection stays usable; without it the driver would give up as it does on a server that
// stopped answering, "Lost connection", and close the connection. Throws DbError.
void LimitStatementTime(ConnectionState& state, const std::string& used);

// TimeLimit::LockWaits, for a connection opened with wait `wait` (0: none) and configured
// Timeout `timeoutMs` (0: none): the session's lock wait in whole seconds, the Timeout held to
// the wait and rounded up, else the wait; 0 (the engine's own) without a wait.
long LockWaitsSeconds(long timeoutMs, std::chrono::seconds wait);
// The driver's read timeout that goes with it: that lock wait and DefaultAnswerWait for the
// statement to run; 0 without a wait.
std::chrono::seconds LockWaitsReadTimeout(long timeoutMs, std::chrono::seconds wait);
// Gives a MariaDB session opened with wait `wait` those lock waits, for row locks
// (innodb_lock_wait_timeout) and table locks (lock_wait_timeout), and no statement time limit.
// Throws DbError.
void LimitLockWaits(ConnectionState& state, std::chrono::seconds wait);

}  // namespace vpx::odbc::detail
