#include "answer_wait.h"

#include "bridge_internal.h"
#include "connection_string_parts.h"
#include "ini_files.h"
#include "lock_wait.h"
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

}  // namespace detail
}  // namespace vpx::odbc
