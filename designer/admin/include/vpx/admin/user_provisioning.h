// What the User Application Provisioning dialog and its Compiled Applications picker do on the
// configuration database: the users, a user's provisioned applications and his default one,
// granting, revoking and choosing the default. Provisioning sends the server no signal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vpx/admin/admin_rules.h"
#include "vpx/admin/delete_users.h"

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

// The user selected when Grant was pressed (his row with its key); the picker reads it.
extern UserRow ProvisionUser;
// The row of the application list that shows the selected user's default application; -1 when
// no row does.
extern int DefaultAppRow;

// The first of `names` equal to `defaultName` ignoring letter case; -1 when none is or there is
// no default.
int RowOfDefault(const std::vector<std::string>& names,
                 const std::optional<std::string>& defaultName);

class UserProvisioning {
  public:
    // `database` is the shared administration connection.
    explicit UserProvisioning(odbc::Connection& database) : database_(database) {}

    // The dialog's initialisation: the set-up check, the users (in the statement's order; empty
    // after a failed statement, which has been shown), then the connection is closed. nullopt:
    // the dialog closes before it is shown.
    std::optional<std::vector<UserRow>> Users();
    // Each action below works on the user of the row's key while that key still carries the
    // row's number (ListedUserId); for a user deleted or renumbered since the list was filled it
    // finds nobody, and acts on nobody in his place. Revoke, MakeDefault and GrantApplication
    // check that in the transaction that writes (LockListedUserId) and then say so.

    // The applications provisioned to the user (the connection is reopened and stays open);
    // empty after a failure, which has been shown where it should be.
    std::vector<AppRow> ProvisionedApps(const UserRow& user);
    // DefaultAppRow for the user among the listed application names; `current` when there is
    // no user or the default's statement cannot run.
    int FindDefaultApp(const std::optional<UserRow>& user,
                       const std::vector<std::string>& listedNames, int current);

    enum class RevokeResult { Failed, NoApplication, Declined, Revoked, UserChanged };
    // Revokes the application (found by its exact name) from the user after asking. UserChanged:
    // the user was deleted or renumbered since the list was filled; that has been shown and
    // nothing was revoked.
    RevokeResult Revoke(const std::optional<std::string>& appName, const UserRow& user);
    // Makes the application the user's only default, only while the user is as listed and still
    // has it (else nothing changes and the author is told which). True when the default changed;
    // the connection is then opened again for FindDefaultApp, and a failed reopen has been shown
    // and leaves it closed. The application is found by its exact name.
    bool MakeDefault(const std::optional<UserRow>& user, const std::optional<std::string>& appName);
    // Whether the connection is open (after MakeDefault: whether its reopen succeeded).
    bool Connected() const;

  private:

    odbc::Connection& database_;
};

// The picker's list: every compiled application, on a connection of its own. nullopt when the
// connection failed (an empty picker without columns); empty after a failed statement.
std::optional<std::vector<AppRow>> CompiledApps();

enum class GrantResult {
    Granted,             // the row was written: add the application to the user's list
    NothingSelected,     // the picker closes without writing
    Failed,              // a database error was shown; the picker stays open
    AlreadyProvisioned,  // the user has it already; the picker stays open
    AppGone,  // the application was deleted since the picker's list was filled (shown): nothing
              // was written; the picker stays open
    UserChanged,  // the user was deleted or renumbered since the list was filled (shown): nothing
                  // was written, and the picker closes, as no application can be granted to him
};
// Provisions `appName` (found by its exact name) to the user ProvisionUser, as his default when
// the database holds no application of his yet (read in the same transaction).
GrantResult GrantApplication(const std::optional<std::string>& appName);
// How long the dialog pauses after a grant before reading the default again: 2900 ms on Access,
// none on the other engines.
int GrantSettleMilliseconds();

}  // namespace vpx::admin
