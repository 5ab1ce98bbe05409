/*
 * Works out how long a connection that reaches the SQLite driver may wait for a locked file, and
 * rewrites its connection string to match. WithDriverLockWait and StatementFileWaitMilliseconds
 * both call SharedTimeoutMilliseconds. That function first asks ReachesSqlite, then takes the
 * configured Timeout (the string's own attribute, else its DSN entry's, each parsed by
 * BoundedWait) and holds it to the answer wait. Both must be given the same string and wait: the
 * string is rewritten exactly when the statement wait is non-zero.
 */
#include "lock_wait.h"

#include <algorithm>
#include <charconv>

#include "bridge_internal.h"
#include "connection_string_parts.h"
#include "ini_files.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc::detail {

namespace {

bool ReachesSqlite(const std::string& connectionString) {
    const std::string driver = ConnectionAttributeValue(connectionString, "DRIVER");
    // With no DRIVER attribute the DSN decides, by the dialect the bridge gives that data source.
    if (driver.empty()) {
        const std::string dsn = ConnectionAttributeValue(connectionString, "DSN");
        return bridge::DialectOfDataSource(dsn) == Dialect::Access;
    }
    // Any driver whose identity contains "sqlite" counts.
    return DriverIdentity(driver).find("sqlite") != std::string::npos;
}

// The Timeout to share out when the connection reaches the SQLite driver; 0 when it does not,
// or gives no wait of ours to share out.
long SharedTimeoutMilliseconds(const std::string& connectionString, std::chrono::seconds wait) {
    if (!ReachesSqlite(connectionString)) {
        return 0;
    }
    long milliseconds = ConfiguredTimeoutMilliseconds(connectionString);
    // A negative wait becomes 0, and one beyond LongestWait becomes LongestWait.
    const std::chrono::seconds bounded = std::clamp<std::chrono::seconds>(wait, {}, LongestWait);
    const long waitMs = std::chrono::milliseconds(bounded).count();
    if (waitMs > 0) {
        // Configured 5000 ms with a 2 s wait gives 2000; none configured with a 3 s wait gives
        // 3000; a zero wait keeps the configured value, which may be 0.
        milliseconds = milliseconds > 0 ? std::min(milliseconds, waitMs) : waitMs;
    }
    return milliseconds;
}

}  // namespace

long BoundedWait(std::string_view text, long most) {
    // The '-' is rejected here because from_chars accepts a minus sign for a signed type.
    if (text.empty() || text.front() == '-') {
        return 0;
    }
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing text such as "12s", or a leading '+', leaves stop short of end and gives 0.
    if (stop != end) {
        return 0;
    }
    // On overflow from_chars still consumes every digit, so stop equals end here.
    if (error == std::errc::result_out_of_range) {
        return most;  // all digits, too many for a long
    }
    // With most 1000, "250" gives 250 and "5000" gives 1000.
    return error == std::errc() ? std::min(value, most) : 0;
}

long DataSourceTimeoutMilliseconds(const std::string& dsn) {
    if (dsn.empty()) {
        return 0;
    }
    return BoundedWait(IniValue(DataSourceIni(dsn), dsn, "Timeout"), kLongestTimeoutMs);
}

long ConfiguredTimeoutMilliseconds(const std::string& connectionString) {
    const std::string configured = ConnectionAttributeValue(connectionString, "Timeout");
    // The string's own Timeout wins even when it parses to 0: "Timeout=abc" gives 0 without
    // consulting the DSN.
    if (!configured.empty()) {
        return BoundedWait(configured, kLongestTimeoutMs);
    }
    return DataSourceTimeoutMilliseconds(ConnectionAttributeValue(connectionString, "DSN"));
}

std::string WithDriverLockWait(const std::string& connectionString, std::chrono::seconds wait) {
    // Zero means the driver is not SQLite or there is no wait to share, so the string is left as
    // it is.
    if (SharedTimeoutMilliseconds(connectionString, wait) == 0) {
        return connectionString;
    }
    std::string out;
    // Every Timeout attribute is dropped and one Timeout=1 is appended, so the driver sees exactly
    // one.
    for (const auto& attribute : SplitConnectionString(connectionString)) {
        if (!EqualsIgnoringCase(attribute.name, "Timeout")) {
            out += AttributeText(attribute) + ";";
        }
    }
    return out + "Timeout=1";
}

long StatementFileWaitMilliseconds(const std::string& connectionString,
                                   std::chrono::seconds wait) {
    // This is the same computation WithDriverLockWait tests, so the two stay in agreement.
    return SharedTimeoutMilliseconds(connectionString, wait);
}

}  // namespace vpx::odbc::detail
