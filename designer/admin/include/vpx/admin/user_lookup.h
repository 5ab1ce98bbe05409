// Finding a mobile user by his number as the database stores it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

// The APP_USER_ID of the first APP_USER row whose stored number is exactly `mobileNo`, byte for
// byte; none when no row's is. The engines' own comparison ignores trailing blanks (and, in their
// usual collations, letter case), so it would also find other users. Throws odbc::DbError.
std::optional<std::int64_t> UserIdByMobileNo(odbc::Connection& db, const std::string& mobileNo);

}  // namespace vpx::admin
