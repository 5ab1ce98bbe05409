// Connection strings from values users type and from any text. The input is cut at zero bytes
// into a data source name, an account, a password and a connection string as a caller might
// hold it. The string built from the three values reads back as exactly those three attributes
// with those values, and shows no password once redacted; any text with the account and
// password put in reads back with the values put in, handing the SQLite driver its share of the
// wait changes only the Timeout, a positive Timeout gives a wait, and every wait the string gives
// is held to a day. The data sources a string names are the target's own, in an ODBC folder it
// writes at start, so that what it finds never depends on the machine's ODBC set-up.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "answer_wait.h"
#include "connection_string_parts.h"
#include "fuzz_check.h"
#include "ini_files.h"
#include "lock_wait.h"
#include "vpx/odbc/bridge.h"
#include "vpx/odbc/connection_string.h"

using vpx::fuzz::Check;
using namespace vpx::odbc;

namespace {

std::vector<std::string> Fields(std::string_view text, std::size_t count) {
    std::vector<std::string> fields;
    while (fields.size() + 1 < count) {
        const std::size_t zero = text.find('\0');
        if (zero == std::string_view::npos) {
            break;
        }
        fields.emplace_back(text.substr(0, zero));
        text.remove_prefix(zero + 1);
    }
    fields.emplace_back(text);
    fields.resize(count);
    return fields;
}

void CheckBuilt(const std::string& dsn, const std::string& uid, const std::string& pwd) {
    const std::string built = MakeConnectionString(dsn, uid, pwd);
    const std::vector<detail::ConnectionAttribute> parts = detail::SplitConnectionString(built);
    Check(parts.size() == 3,
          "a built connection string holds other than three attributes: " + built);
    Check(parts[0].name == "DSN" && parts[0].value == dsn, "the data source reads back wrong");
    Check(parts[1].name == "UID" && parts[1].value == uid, "the account reads back wrong");
    Check(parts[2].name == "PWD" && parts[2].value == pwd, "the password reads back wrong");
    Check(detail::ConnectionAttributeValue(built, "pwd") == pwd, "the password is not found");

    const std::string redacted = RedactConnectionString(built);
    for (const detail::ConnectionAttribute& part : detail::SplitConnectionString(redacted)) {
        Check(part.name != "PWD", "a redacted connection string still has a password");
    }
    Check(detail::ConnectionAttributeValue(redacted, "DSN") == dsn,
          "redacting changed the data source");
}

// An ODBC folder of the target's own, made at start: the data sources and drivers the kept inputs
// name (the set-up of scripts/start-test-db), and an empty user file.
class OwnOdbcFolder {
  public:
    OwnOdbcFolder() {
        const std::string path = folder_.path().string();
        std::ofstream(path + "/odbcinst.ini")
            << "[SQLite3]\nDriver=/usr/lib/odbc/libsqlite3odbc.so\n"
            << "[Microsoft Access Driver (*.mdb)]\nDriver=/usr/lib/odbc/libsqlite3odbc.so\n"
            << "[MariaDB]\nDriver=/usr/lib/odbc/libmaodbc.so\n";
        std::ofstream(path + "/odbc.ini")
            << "[VPXConfigAccessDb]\nDriver=SQLite3\nDatabase=/srv/data.mdb\nTimeout=10000\n"
            << "[AccessNoTimeout]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=/srv/data.mdb\n"
            << "[AccessTimeoutOne]\nDriver=SQLite3\nTimeout=1\n"
            << "[VPXConfigSqlDb]\nDriver=MariaDB\nINITSTMT=SET sql_mode='MSSQL'\n"
            << "Timeout=4000\nREAD_TIMEOUT=2\n";
        std::ofstream(path + "/odbc-user.ini");
        ::setenv("ODBCSYSINI", path.c_str(), 1);
        ::setenv("ODBCINI", (path + "/odbc-user.ini").c_str(), 1);
        ::unsetenv("ODBCINSTINI");
    }

  private:
    vpx::fuzz::ScratchFolder folder_;
};

bool ReachesSqlite(const std::string& text) {
    const std::string driver = detail::ConnectionAttributeValue(text, "DRIVER");
    if (driver.empty()) {
        const std::string dsn = detail::ConnectionAttributeValue(text, "DSN");
        return bridge::DialectOfDataSource(dsn) == Dialect::Access;
    }
    return detail::DriverIdentity(driver).find("sqlite") != std::string::npos;
}

// The SQLite driver's wait: one millisecond when the string reaches that driver (each statement
// then waits the Timeout itself, else the answer wait), all else kept; a positive Timeout gives
// a wait; never more than a day, nor than the answer wait.
void CheckSharedWait(const std::string& text, std::chrono::seconds wait) {
    const std::string waited = detail::WithDriverLockWait(text, wait);
    for (const char* name : {"DRIVER", "DSN", "UID", "PWD", "Database"}) {
        Check(detail::ConnectionAttributeValue(waited, name) ==
                  detail::ConnectionAttributeValue(text, name),
              std::string("sharing out the wait changed ") + name + " of \"" + text + "\"");
    }
    const long statementWait = detail::StatementFileWaitMilliseconds(text, wait);
    const long configured = detail::ConfiguredTimeoutMilliseconds(text);
    if (ReachesSqlite(text) && (configured > 0 || wait.count() > 0)) {
        Check(statementWait > 0, "the Timeout of \"" + text + "\" gives no wait");
    }
    if (statementWait == 0) {
        Check(waited == text, "the driver of \"" + text + "\" is handed a wait it keeps");
        return;
    }
    Check(detail::ConnectionAttributeValue(waited, "Timeout") == "1",
          "the SQLite driver of \"" + text + "\" is handed a wait of its own");
    const long most =
        wait.count() > 0 ? std::chrono::milliseconds(wait).count() : detail::kLongestTimeoutMs;
    Check(statementWait <= most, "a statement of \"" + text + "\" waits beyond its bound");
    Check(configured == 0 || statementWait == std::min(configured, most),
          "a statement of \"" + text + "\" waits other than its Timeout");
}

// A MariaDB session's statement limit from the string's READ_TIMEOUT and Timeout: within a day,
// and short of the driver's read timeout.
void CheckStatementLimit(const std::string& text) {
    const long readSeconds = detail::ReadTimeoutSeconds(text);
    Check(readSeconds >= 0 && readSeconds <= detail::kLongestReadTimeoutSeconds,
          "the read timeout of \"" + text + "\" is beyond a day");
    const long timeoutMs = detail::BoundedWait(detail::ConnectionAttributeValue(text, "Timeout"),
                                               detail::kLongestTimeoutMs);
    const long limit = detail::StatementTimeLimitMilliseconds(readSeconds, timeoutMs);
    Check(readSeconds == 0 ? limit == 0 : limit > 0 && limit < readSeconds * 1000,
          "the statement limit of \"" + text + "\" is not short of its read timeout");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const OwnOdbcFolder folder;
    const std::vector<std::string> f = Fields(vpx::fuzz::AsText(data, size), 4);
    CheckBuilt(f[0], f[1], f[2]);

    const std::string& text = f[3];
    detail::SplitConnectionString(text);
    RedactConnectionString(text);
    const std::string with = detail::WithCredentials(text, f[1], f[2]);
    Check(detail::ConnectionAttributeValue(with, "UID") == f[1],
          "the account put into \"" + text + "\" reads back differently");
    Check(detail::ConnectionAttributeValue(with, "PWD") == f[2],
          "the password put into \"" + text + "\" reads back differently");

    for (const std::chrono::seconds wait :
         {std::chrono::seconds{0}, vpx::odbc::DefaultAnswerWait}) {
        CheckSharedWait(text, wait);
    }
    CheckStatementLimit(text);
    return 0;
}
