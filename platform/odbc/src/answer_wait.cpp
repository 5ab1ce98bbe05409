#include "answer_wait.h"

#include <algorithm>
#include <charconv>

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
    if (milliseconds <= 0) {
        return DefaultAnswerWait;
    }
    return std::chrono::seconds((milliseconds + 999) / 1000);
}

namespace detail {

namespace {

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

std::string WithDriverAnswerWait(const std::string& connectionString, std::chrono::seconds wait) {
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
            out += std::string(name) + "=" + std::to_string(wait.count()) + ";";
        }
    }
    out.pop_back();
    return out;
}

namespace {

constexpr long kCancelMarginMs = 250;

// The driver's read timeout of a connection opened with `used`, in whole seconds; 0 for none.
long ReadTimeoutSeconds(const std::string& used) {
    std::string value = ConnectionAttributeValue(used, "READ_TIMEOUT");
    if (value.empty()) {
        const std::string dsn = ConnectionAttributeValue(used, "DSN");
        value = dsn.empty() ? std::string() : IniValue(DataSourceIni(dsn), dsn, "READ_TIMEOUT");
    }
    long seconds = 0;
    const char* end = value.data() + value.size();
    auto [stop, error] = std::from_chars(value.data(), end, seconds);
    return error == std::errc() && stop == end && seconds > 0 ? seconds : 0;
}

}  // namespace

long StatementTimeLimitMilliseconds(long readTimeoutSeconds, long timeoutMs) {
    if (readTimeoutSeconds <= 0) {
        return 0;
    }
    const long beforeTheDriver = readTimeoutSeconds * 1000 - kCancelMarginMs;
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

}  // namespace detail
}  // namespace vpx::odbc
