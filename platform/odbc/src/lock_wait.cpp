#include "lock_wait.h"

#include <charconv>

#include "bridge_internal.h"
#include "connection_string_parts.h"
#include "ini_files.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc::detail {

namespace {

long MillisecondsOf(const std::string& configured) {
    long milliseconds = 0;
    const char* end = configured.data() + configured.size();
    auto [stop, error] = std::from_chars(configured.data(), end, milliseconds);
    if (error != std::errc() || stop != end || milliseconds < 0) {
        return 0;
    }
    return milliseconds;
}

// The Timeout to share out when the connection reaches the SQLite driver; 0 when it does not,
// or gives no wait of ours to share out.
long SharedTimeoutMilliseconds(const std::string& connectionString) {
    const std::string driver = ConnectionAttributeValue(connectionString, "DRIVER");
    const std::string dsn = ConnectionAttributeValue(connectionString, "DSN");
    const bool sqlite = driver.empty() ? bridge::DialectOfDataSource(dsn) == Dialect::Access
                                       : DriverIdentity(driver).find("sqlite") != std::string::npos;
    if (!sqlite) {
        return 0;
    }
    const long milliseconds = ConfiguredTimeoutMilliseconds(connectionString);
    return milliseconds < 2 ? 0 : milliseconds;
}

}  // namespace

long DataSourceTimeoutMilliseconds(const std::string& dsn) {
    return dsn.empty() ? 0 : MillisecondsOf(IniValue(DataSourceIni(dsn), dsn, "Timeout"));
}

long ConfiguredTimeoutMilliseconds(const std::string& connectionString) {
    const std::string configured = ConnectionAttributeValue(connectionString, "Timeout");
    if (!configured.empty()) {
        return MillisecondsOf(configured);
    }
    return DataSourceTimeoutMilliseconds(ConnectionAttributeValue(connectionString, "DSN"));
}

std::string WithDriverLockWait(const std::string& connectionString) {
    if (SharedTimeoutMilliseconds(connectionString) == 0) {
        return connectionString;
    }
    std::string out;
    for (const auto& attribute : SplitConnectionString(connectionString)) {
        if (!EqualsIgnoringCase(attribute.name, "Timeout")) {
            out += AttributeText(attribute) + ";";
        }
    }
    return out + "Timeout=1";
}

long SessionBusyTimeoutMilliseconds(const std::string& connectionString) {
    return (SharedTimeoutMilliseconds(connectionString) + 1) / 2;
}

}  // namespace vpx::odbc::detail
