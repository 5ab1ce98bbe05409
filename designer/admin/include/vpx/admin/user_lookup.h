// The users as the lists read them, and finding a user again by the key read with his row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

// One user as the user lists hold him: first name, last name, mobile number, each the bytes the
// database stored (shown through DisplayText, matched as they are), and the key of his row.
struct UserRow {
    std::string firstName;
    std::string lastName;
    std::string mobileNo;
    // APP_USER_ID as read with the row: the user every action on the row works on, also where
    // another user has the same number. None for a row not read from the database.
    std::optional<std::int64_t> id = std::nullopt;
    bool operator==(const UserRow&) const = default;
};

// The rows of "select  * from app_user;", in the order the statement returns them. Throws
// odbc::DbError.
std::vector<UserRow> ReadUserRows(odbc::Connection& db);

// The key of the user's row while APP_USER still holds that key with the number the list read,
// byte for byte; none when the row has no key, is gone (another designer deleted him) or its key
// now carries another number. Throws odbc::DbError.
std::optional<std::int64_t> ListedUserId(odbc::Connection& db, const UserRow& user);

// ListedUserId for a transaction that writes for the user, called in it before its writes: it
// first takes the lock of his APP_USER row for the rest of the transaction, so that nobody
// deletes or renumbers him between this check and those writes (a designer doing so now is
// waited for, and what he did is seen). Throws odbc::DbError.
std::optional<std::int64_t> LockListedUserId(odbc::Connection& db, const UserRow& user);

// UserChangedFormat with the user's name as the lists show it.
std::string UserChangedMessage(const UserRow& user);

}  // namespace vpx::admin
