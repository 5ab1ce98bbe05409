#include "vpx/admin/user_lookup.h"

#include <utility>

#include "fill_text.h"
#include "vpx/admin/user_messages.h"
#include "vpx/odbc/connection.h"
#include "vpx/shared/display_text.h"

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

std::optional<std::int64_t> LockListedUserId(odbc::Connection& db, const UserRow& user) {
    if (!user.id) {
        return std::nullopt;
    }
    // An update that changes nothing locks the row on every engine, as a plain read does not:
    // the read after it then sees the row as it stays until this transaction ends.
    db.execute("update APP_USER set APP_USER_MOBILE_NO = APP_USER_MOBILE_NO where APP_USER_ID = ?",
               {*user.id});
    return ListedUserId(db, user);
}

std::string UserChangedMessage(const UserRow& user) {
    return FillText(UserChangedFormat, {DisplayText(user.firstName), DisplayText(user.lastName)});
}

}  // namespace vpx::admin
