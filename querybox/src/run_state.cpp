/*
 * Holds the Query Box's shared settings (the data source, user, password, anonymous mode and run
 * state) as globals that any includer can read or change. It builds the ODBC connection string
 * from the first three and gives byte-wise letter-case helpers.
 */
#include "vpx/querybox/run_state.h"

#include <algorithm>
#include <cctype>

#include "vpx/odbc/connection_string.h"

namespace vpx::querybox {

std::string QueryAppDsn;
std::string QueryAppUser;
std::string QueryAppPassword;
int QueryAnonymousMode = 0;
RunState QueryRunState;

std::string AppConnectionString() {
    return odbc::MakeConnectionString(QueryAppDsn, QueryAppUser, QueryAppPassword);
}

std::string ToLower(std::string text) {
    // Each byte goes through unsigned char, because a negative char passed to tolower is
    // undefined. The mapping follows the current C locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ToUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // The size check short-circuits, so strings of different lengths are never lower-cased.
    return a.size() == b.size() && ToLower(a) == ToLower(b);
}

}  // namespace vpx::querybox
