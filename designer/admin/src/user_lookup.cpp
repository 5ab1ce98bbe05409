#include "vpx/admin/user_lookup.h"

#include "vpx/odbc/connection.h"

namespace vpx::admin {

std::optional<std::int64_t> UserIdByMobileNo(odbc::Connection& db, const std::string& mobileNo) {
    odbc::ResultSet rows = db.query(
        "select APP_USER_ID, APP_USER_MOBILE_NO from APP_USER where APP_USER_MOBILE_NO = ?",
        {mobileNo});
    while (rows.next()) {
        if (rows.textOrEmpty(1) == mobileNo) {
            return rows.integer(0);
        }
    }
    return std::nullopt;
}

}  // namespace vpx::admin
