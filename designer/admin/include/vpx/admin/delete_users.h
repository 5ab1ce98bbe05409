// What the Delete Users dialog does on the shared administration connection: the list of
// APP_USER rows it opens with, and the deletion of the selected users with their provisioning
// rows, followed by one users reload signal.
#pragma once

#include <cstddef>
#include <vector>

#include "vpx/admin/user_lookup.h"

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

struct UserList {
    enum class Outcome {
        Close,      // not set up or no connection: the dialog closes before it is shown
        NoColumns,  // the list statement failed: an empty list without columns
        Filled,     // rows, in the order the statement returned them
    };
    Outcome outcome = Outcome::Close;
    std::vector<UserRow> rows;
};

struct DeleteOutcome {
    bool confirmed = false;   // the user said Yes (the loop ran and the signal went out)
    std::size_t removed = 0;  // how many of the selected rows, from the first, were deleted
};

class DeleteUsers {
  public:
    // `database` is the shared administration connection; it stays open from Load to the end.
    explicit DeleteUsers(odbc::Connection& database) : database_(database) {}

    // The set-up check, the (re)opening of the connection and "select  * from app_user;".
    UserList Load();
    // Deletes the selected users (top of the list first) after one question, each the user of
    // his row's key; stops at the first database error, which has been shown and has closed the
    // connection, and at the first user whose row was not there (or whose key now carries
    // another number), which has been shown.
    DeleteOutcome Delete(const std::vector<UserRow>& selected);

  private:
    // Deletes one user and his provisioning rows in one transaction.
    bool DeleteOne(const UserRow& user);

    odbc::Connection& database_;
};

}  // namespace vpx::admin
