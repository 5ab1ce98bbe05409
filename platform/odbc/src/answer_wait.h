// How long a connection waits for its engine to answer, in the driver's own terms.
#pragma once

#include <chrono>
#include <string>

#include "state.h"

namespace vpx::odbc::detail {

// The connection string to hand the driver so that it waits no longer than `wait` for the
// engine. MariaDB's driver takes no query timeout and ignores the login timeout while the server
// does not answer; it takes its connect, read and write timeouts (whole seconds) from the
// connection string, so a connection that reaches it is given them, unless the string already
// sets them. Any other string is returned unchanged.
std::string WithDriverAnswerWait(const std::string& connectionString, std::chrono::seconds wait);

// The statement time limit, in milliseconds, for a MariaDB session whose driver stops reading
// after `readTimeoutSeconds` (0: never): the Timeout `timeoutMs` (0: none), yet a quarter of a
// second short of the read timeout, so that the server's own cancel arrives while the driver
// still listens; 0 for no limit.
long StatementTimeLimitMilliseconds(long readTimeoutSeconds, long timeoutMs);

// Gives a MariaDB session opened with the connection string `used` (its READ_TIMEOUT, else its
// data source's) the statement time limit above. A statement that waits longer, for another
// connection's lock for instance, is then cancelled by the server, which says so, and the
// connection stays usable; without it the driver would give up as it does on a server that
// stopped answering, "Lost connection", and close the connection. Throws DbError.
void LimitStatementTime(ConnectionState& state, const std::string& used);

}  // namespace vpx::odbc::detail
