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
    const std::string driver = ConnectionAttributeValue(connectionString, "DRIVER");
    const std::string dsn = ConnectionAttributeValue(connectionString, "DSN");
    const bool sqlite = driver.empty() ? bridge::DialectOfDataSource(dsn) == Dialect::Access
                                       : DriverIdentity(driver).find("sqlite") != std::string::npos;
    if (!sqlite) {
        return connectionString;
    }
    const long milliseconds = ConfiguredTimeoutMilliseconds(connectionString);
    if (milliseconds < 2) {
        return connectionString;  // no wait of ours to share out
    }
    std::string out;
    for (const auto& attribute : SplitConnectionString(connectionString)) {
        if (!EqualsIgnoringCase(attribute.name, "Timeout")) {
            out += AttributeText(attribute) + ";";
        }
    }
    return out + "Timeout=" + std::to_string((milliseconds + 1) / 2);
}

}  // namespace vpx::odbc::detail
