// Connection strings from values users type and from any text. The input is cut at zero bytes
// into a data source name, an account, a password and a connection string as a caller might
// hold it. The string built from the three values reads back as exactly those three attributes
// with those values, and shows no password once redacted; any text with the account and
// password put in reads back with the values put in, handing the SQLite driver its share of the
// wait changes only the Timeout, and every wait the string gives is held to a day.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "answer_wait.h"
#include "connection_string_parts.h"
#include "fuzz_check.h"
#include "lock_wait.h"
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

// The SQLite driver's wait: one millisecond when the string reaches that driver (SQLite's own
// wait is then half the Timeout, else of the answer wait), all else kept; never more than half
// of a day, nor of the answer wait.
void CheckSharedWait(const std::string& text, std::chrono::seconds wait) {
    const std::string waited = detail::WithDriverLockWait(text, wait);
    for (const char* name : {"DRIVER", "DSN", "UID", "PWD", "Database"}) {
        Check(detail::ConnectionAttributeValue(waited, name) ==
                  detail::ConnectionAttributeValue(text, name),
              std::string("sharing out the wait changed ") + name + " of \"" + text + "\"");
    }
    const std::string before = detail::ConnectionAttributeValue(text, "Timeout");
    const std::string after = detail::ConnectionAttributeValue(waited, "Timeout");
    const long session = detail::SessionBusyTimeoutMilliseconds(text, wait);
    Check((waited == text) == (session == 0),
          "the driver of \"" + text + "\" is handed a wait other than its session's");
    if (session == 0) {
        return;
    }
    Check(after == "1", "the SQLite driver of \"" + text + "\" is handed a wait of its own");
    const long most =
        wait.count() > 0 ? std::chrono::milliseconds(wait).count() : detail::kLongestTimeoutMs;
    Check(session <= (most + 1) / 2, "the session of \"" + text + "\" waits beyond its bound");
    const long configured = detail::BoundedWait(before, detail::kLongestTimeoutMs);
    Check(configured == 0 || session == (std::min(configured, most) + 1) / 2,
          "the Timeout \"" + before + "\" is not shared out between driver and session");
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
