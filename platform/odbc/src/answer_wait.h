// How long a connection waits for its engine to answer, in the driver's own terms.
#pragma once

#include <chrono>
#include <string>

namespace vpx::odbc::detail {

// The connection string to hand the driver so that it waits no longer than `wait` for the
// engine. MariaDB's driver takes no query timeout and ignores the login timeout while the server
// does not answer; it takes its connect, read and write timeouts (whole seconds) from the
// connection string, so a connection that reaches it is given them, unless the string already
// sets them. Any other string is returned unchanged.
std::string WithDriverAnswerWait(const std::string& connectionString, std::chrono::seconds wait);

}  // namespace vpx::odbc::detail
