#include "vpx/admin/user_lookup.h"

#include <utility>

#include "vpx/odbc/connection.h"

namespace vpx::admin {

std::vector<UserRow> ReadUserRows(odbc::Connection& db) {
    std::vector<UserRow> users;
    odbc::ResultSet rows = db.query("select  * from app_user;");
    while (rows.next()) {
        UserRow user;
        user.id = rows.integer(0);  // the columns in their order
        user.firstName = rows.textOrEmpty(1);
        user.lastName = rows.textOrEmpty(2);
        user.mobileNo = rows.textOrEmpty(3);
        users.push_back(std::move(user));
    }
    return users;
}

std::optional<std::int64_t> ListedUserId(odbc::Connection& db, const UserRow& user) {
    if (!user.id) {
        return std::nullopt;
    }
    odbc::ResultSet rows =
        db.query("select APP_USER_MOBILE_NO from APP_USER where APP_USER_ID = ?", {*user.id});
    if (rows.next() && rows.textOrEmpty(0) == user.mobileNo) {
        return user.id;
    }
    return std::nullopt;
}

}  // namespace vpx::admin
