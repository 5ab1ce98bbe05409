/*
 * Turns a data source's Timeout into the waits a connection keeps: a whole-second answer wait,
 * CONN_TIMEOUT, READ_TIMEOUT and WRITE_TIMEOUT added to a connection string that reaches MariaDB,
 * and session settings run once the connection is open. WithDriverAnswerWait shapes the string
 * before open; LimitStatementTime then sets max_statement_time, or LimitLockWaits the lock wait
 * timeouts, both only on the Oracle and SQL Server dialects.
 */
#include "answer_wait.h"

#include <algorithm>

#include "bridge_internal.h"
#include "connection_string_parts.h"
#include "ini_files.h"
#include "lock_wait.h"
#include "sql_text.h"
#include "vpx/odbc/bridge.h"
#include "vpx/odbc/connection.h"

namespace vpx::odbc {

std::chrono::seconds DataSourceAnswerWait(std::string_view dsn) {
    const long milliseconds = detail::DataSourceTimeoutMilliseconds(std::string(dsn));
    return milliseconds > 0 ? detail::AnswerWaitFor(milliseconds) : DefaultAnswerWait;
}

namespace detail {

namespace {

// A DRIVER attribute decides by the driver's identity; without one, the dialect of the named data
// source does.
bool ReachesMariaDb(const std::string& connectionString) {
    const std::string driver = ConnectionAttributeValue(connectionString, "DRIVER");
    if (!driver.empty()) {
        const std::string identity = DriverIdentity(driver);
        return identity.find("maodbc") != std::string::npos ||
               identity.find("mariadb") != std::string::npos;
    }
    const Dialect dialect =
        bridge::DialectOfDataSource(ConnectionAttributeValue(connectionString, "DSN"));
    return dialect == Dialect::Oracle || dialect == Dialect::SqlServer;
}

}  // namespace

std::chrono::seconds AnswerWaitFor(long timeoutMs) {
    const long bounded = std::clamp(timeoutMs, 1L, kLongestTimeoutMs);
    // Adds the cancel margin and rounds up: with the quarter second the header describes, 10000 ms
    // gives (10000 + 250 + 999) / 1000 = 11 s.
    const std::chrono::seconds wait((bounded + kCancelMarginMs + 999) / 1000);
    return std::min<std::chrono::seconds>(wait, LongestWait);
}

std::string WithDriverAnswerWait(const std::string& connectionString, std::chrono::seconds wait) {
    return WithDriverAnswerWait(connectionString, wait, wait);
}

std::string WithDriverAnswerWait(const std::string& connectionString, std::chrono::seconds wait,
                                 std::chrono::seconds readWait) {
    // A zero wait, or an engine other than MariaDB, leaves the string unchanged.
    if (wait.count() <= 0 || !ReachesMariaDb(connectionString)) {
        return connectionString;
    }
    // Written again attribute by attribute, so that a brace left open cannot take them in.
    std::string out;
    for (const auto& attribute : SplitConnectionString(connectionString)) {
        out += AttributeText(attribute) + ";";
    }
    for (const char* name : {"CONN_TIMEOUT", "READ_TIMEOUT", "WRITE_TIMEOUT"}) {
        if (ConnectionAttributeValue(connectionString, name).empty()) {
            // Only attributes the string does not set are added; READ_TIMEOUT takes readWait, the
            // others take wait.
            const std::chrono::seconds given = name[0] == 'R' ? readWait : wait;
            out += std::string(name) + "=" + std::to_string(given.count()) + ";";
        }
    }
    // Removes the ';' after the last attribute.
    out.pop_back();
    return out;
}

long ReadTimeoutSeconds(const std::string& used) {
    return BoundedWait(ConnectionAttributeValue(used, "READ_TIMEOUT"), kLongestReadTimeoutSeconds);
}

long StatementTimeLimitMilliseconds(long readTimeoutSeconds, long timeoutMs) {
    if (readTimeoutSeconds <= 0) {
        return 0;
    }
    const long readMs = std::min(readTimeoutSeconds, kLongestReadTimeoutSeconds) * 1000;
    const long beforeTheDriver = readMs - kCancelMarginMs;
    // Ends the statement the margin before the driver stops reading: READ_TIMEOUT 11 s with
    // Timeout 10000 ms keeps 10000 ms; with no Timeout, 11000 less the margin.
    return timeoutMs > 0 ? std::min(timeoutMs, beforeTheDriver) : beforeTheDriver;
}

void LimitStatementTime(ConnectionState& state, const std::string& used) {
    if (state.dialect != Dialect::Oracle && state.dialect != Dialect::SqlServer) {
        return;
    }
    const long limitMs =
        StatementTimeLimitMilliseconds(ReadTimeoutSeconds(used), state.configuredTimeoutMs);
    if (limitMs <= 0) {
        return;
    }
    Run(state, "SET SESSION max_statement_time = " + SecondsText(limitMs));
}

long LockWaitsSeconds(long timeoutMs, std::chrono::seconds wait) {
    if (wait.count() <= 0) {
        return 0;
    }
    const long waitMs =
        std::chrono::milliseconds(std::min<std::chrono::seconds>(wait, LongestWait)).count();
    const long limitMs = timeoutMs > 0 ? std::min(timeoutMs, waitMs) : waitMs;
    // Whole seconds, rounded up: Timeout 2500 ms under a 30 s wait gives 3 s; no Timeout gives the
    // wait's 30 s.
    return (limitMs + 999) / 1000;
}

std::chrono::seconds LockWaitsReadTimeout(long timeoutMs, std::chrono::seconds wait) {
    const long lockWait = LockWaitsSeconds(timeoutMs, wait);
    // The lock wait plus DefaultAnswerWait, so the driver waits past the server's own error: 3 s
    // gives 33 s; no wait gives 0.
    return lockWait > 0 ? std::chrono::seconds(lockWait) + DefaultAnswerWait
                        : std::chrono::seconds{0};
}

void LimitLockWaits(ConnectionState& state, std::chrono::seconds wait) {
    if (state.dialect != Dialect::Oracle && state.dialect != Dialect::SqlServer) {
        return;
    }
    const long seconds = LockWaitsSeconds(state.configuredTimeoutMs, wait);
    if (seconds <= 0) {
        return;
    }
    const std::string text = std::to_string(seconds);
    Run(state,
        "SET SESSION innodb_lock_wait_timeout = " + text + ", SESSION lock_wait_timeout = " + text);
}

}  // namespace detail
}  // namespace vpx::odbc
