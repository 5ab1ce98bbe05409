/*
 * Lets an author list users, see the applications each one holds, grant and revoke them, and
 * choose each user's default. UserProvisioning works on one connection member that its methods
 * close and reopen, while GrantApplication and CompiledApps each open a local connection. Revoke,
 * MakeDefault and GrantApplication each lock the user's row in a transaction and check that the
 * listed id still has the listed mobile number before they write. Database failures are shown with
 * the driver's text.
 */
#include "vpx/admin/user_provisioning.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "fill_text.h"
#include "vpx/admin/admin_rules.h"
#include "vpx/admin/setup_check.h"
#include "vpx/admin/user_lookup.h"
#include "vpx/admin/user_messages.h"
#include "vpx/compiler/compiled_rows.h"
#include "vpx/odbc/connection.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/text_case.h"
#include "vpx/shared/captions.h"
#include "vpx/document/show.h"

namespace vpx::admin {

// The user that GrantApplication locks and grants to.
UserRow ProvisionUser;
int DefaultAppRow = -1;

namespace {

// A database error as the provisioning dialogs show it: the driver's text in a plain box.
// Opens `connection` afresh; a failure shows the driver's text and closes it.
bool ReopenShowingDriverText(odbc::Connection& connection) {
    // Closed first, so that a failed open leaves the connection closed rather than still on an
    // older session.
    connection.close();
    try {
        connection.open(document::ConfigConnectionString());
        return true;
    } catch (const odbc::DbError& error) {
        document::ShowDbError(error);
        connection.close();
        return false;
    }
}

// The id of the application of exactly that name: another application may hold the same name
// in another letter case, and the engine's comparison would find both.
std::optional<std::int32_t> AppIdByName(odbc::Connection& connection, const std::string& name) {
    const std::optional<std::int64_t> id = compiler::ApplicationIdOn(connection, name);
    if (!id) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*id);
}

std::vector<AppRow> ReadApps(odbc::ResultSet& rows) {
    std::vector<AppRow> apps;
    while (rows.next()) {
        // The columns in their select order: name, keyword, synopsis.
        apps.push_back({rows.textOrEmpty(0), rows.textOrEmpty(1), rows.textOrEmpty(2)});
    }
    return apps;
}

}  // namespace

// Finds the listed row of the default name, ignoring letter case. For example, names
// {"Alpha","Beta"} with the default "beta" give 1; no default, or no match, gives -1.
int RowOfDefault(const std::vector<std::string>& names,
                 const std::optional<std::string>& defaultName) {
    if (!defaultName) {
        return -1;
    }
    auto found = std::ranges::find_if(
        names, [&](const std::string& name) { return EqualIgnoringCase(name, *defaultName); });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::optional<std::vector<UserRow>> UserProvisioning::Users() {
    // Opened for this read only and closed before returning. nullopt means setup or the connection
    // failed; an empty vector means the read failed or there are no users.
    database_.close();
    if (!SchemionSetUp() || !OpenAdminConnection(database_)) {
        return std::nullopt;
    }
    std::vector<UserRow> users;
    try {
        users = ReadUserRows(database_);
    } catch (const odbc::DbError& error) {
        document::ShowDbError(error);
        users.clear();
    }
    database_.close();
    return users;
}

std::vector<AppRow> UserProvisioning::ProvisionedApps(const UserRow& user) {
    if (!ReopenShowingDriverText(database_)) {
        return {};
    }
    const std::string engine = document::GetDatabaseServerName();
    // The Access driver refuses distinct over the synopsis column; a user has each application
    // once anyway (the key of SMS_APPLICATION_APP_USER).
    const bool distinct = engine == document::EngineSqlServer || engine == document::EngineOracle;
    const std::string sql = std::string(distinct ? "select distinct" : "select") +
                            " APP_NAME,APP_KEYWORD,APP_SYNOPSIS from SMS_APPLICATION where APP_ID "
                            "in (select App_id from SMS_APPLICATION_APP_USER where App_User_Id = "
                            "?)";
    try {
        // Applications are read only while the user's row still has the listed mobile number;
        // otherwise the list is empty.
        const std::optional<std::int64_t> userId = ListedUserId(database_, user);
        if (!userId) {
            return {};
        }
        odbc::ResultSet rows = database_.query(sql, {*userId});
        return ReadApps(rows);
    } catch (const odbc::DbError& error) {
        // An error whose text holds AccessDistinctMemoError is passed over without a message, and
        // every other error is shown. Both give an empty list.
        if (error.text().find(AccessDistinctMemoError) == std::string::npos) {
            document::ShowDbError(error);
        }
        return {};
    }
}

int UserProvisioning::FindDefaultApp(const std::optional<UserRow>& user,
                                     const std::vector<std::string>& listedNames, int current) {
    // Without a selected user the current row stays. A connection that ProvisionedApps left open
    // is reused; otherwise it is reopened.
    if (!user) {
        return current;
    }
    if (!database_.isOpen() && !ReopenShowingDriverText(database_)) {
        return current;
    }
    try {
        const std::optional<std::int64_t> userId = ListedUserId(database_, *user);
        if (!userId) {
            // A user whose listed row no longer matches, or who has no default row, gives -1, so
            // no row is chosen.
            return -1;
        }
        odbc::ResultSet rows = database_.query(
            "select SMS_APPLICATION.app_name from SMS_APPLICATION, SMS_APPLICATION_APP_USER "
            "where SMS_APPLICATION.app_id = SMS_APPLICATION_APP_USER.app_id and "
            "SMS_APPLICATION_APP_USER.app_default = 'y' and SMS_APPLICATION_APP_USER.app_user_id "
            "= ?",
            {*userId});
        if (!rows.next()) {
            return -1;
        }
        // Only the first default row read is used.
        return RowOfDefault(listedNames, rows.text(0));
    } catch (const odbc::DbError&) {
        // A read failure keeps the current row and shows nothing.
        return current;
    }
}

UserProvisioning::RevokeResult UserProvisioning::Revoke(const std::optional<std::string>& appName,
                                                        const UserRow& user) {
    // The connection is reopened before the selection is checked, so it stays open even after a
    // missing selection or a No answer.
    if (!ReopenShowingDriverText(database_)) {
        return RevokeResult::Failed;
    }
    if (!appName) {
        document::Notice(SelectApplicationFirstMessage);
        return RevokeResult::NoApplication;
    }
    if (ui::ShowMessage(FillText(RevokeQuestionFormat, {*appName}), StatewrightCaption,
                        ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
        return RevokeResult::Declined;
    }
    try {
        odbc::Transaction transaction(database_);
        // Locks the user's row, so that no other change to it slips in before this transaction
        // ends.
        const std::optional<std::int64_t> userId = LockListedUserId(database_, user);
        if (!userId) {
            transaction.rollback();
            document::Notice(UserChangedMessage(user));
            return RevokeResult::UserChanged;
        }
        // An application deleted meanwhile is no longer his: nothing is left to revoke.
        if (const std::optional<std::int32_t> appId = AppIdByName(database_, *appName)) {
            database_.execute(
                "delete from SMS_APPLICATION_APP_USER where App_id = ? and App_User_Id = ?",
                {std::int64_t{*appId}, *userId});
        }
        // Committed even when the application had gone and nothing was deleted; that case is also
        // reported as Revoked.
        transaction.commit();
    } catch (const odbc::DbError& error) {
        // The transaction has rolled back on leaving its scope, and the connection is closed.
        document::ShowDbError(error);
        database_.close();
        return RevokeResult::Failed;
    }
    return RevokeResult::Revoked;
}

bool UserProvisioning::MakeDefault(const std::optional<UserRow>& user,
                                   const std::optional<std::string>& appName) {
    // Both selections are checked before any connection is opened.
    if (!user) {
        document::Notice(SelectUserFirstMessage, MakeDefaultCaption);
        return false;
    }
    if (!appName) {
        document::Notice(SelectApplicationFirstMessage, MakeDefaultCaption);
        return false;
    }
    if (!ReopenShowingDriverText(database_)) {
        return false;
    }
    // Nothing changes, the connection is closed and the author is told why.
    const auto refuse = [&](odbc::Transaction& transaction, const std::string& why) {
        transaction.rollback();
        database_.close();
        document::Notice(why, MakeDefaultCaption);
        return false;
    };
    try {
        odbc::Transaction transaction(database_);
        const std::optional<std::int64_t> userId = LockListedUserId(database_, *user);
        if (!userId) {
            return refuse(transaction, UserChangedMessage(*user));
        }
        const std::optional<std::int32_t> appId = AppIdByName(database_, *appName);
        if (!appId) {  // deleted since the list was filled: he no longer has it
            return refuse(transaction, NoLongerProvisionedMessage);
        }
        const odbc::Params ids{std::int64_t{*appId}, *userId};
        // The chosen row is set to 'y' and every other row of his to 'n'. For example, a user
        // holding applications 3, 5 and 7 who chooses 5 ends with 5 as 'y' and 3 and 7 as 'n'.
        // When he does not hold the chosen application, the first update changes nothing, and the
        // check below undoes the second.
        database_.execute(
            "update SMS_APPLICATION_APP_USER set App_Default = 'y' where App_id = ? and "
            "App_User_Id = ?",
            ids);
        database_.execute(
            "update SMS_APPLICATION_APP_USER set App_Default = 'n' where App_id <> ? and "
            "App_User_Id = ?",
            ids);
        // Another designer may have revoked the chosen application since the list was filled:
        // then the user would be left without a default, so nothing changes.
        odbc::ResultSet chosen = database_.query(
            "select count(*) from SMS_APPLICATION_APP_USER where App_id = ? and App_User_Id = ?",
            ids);
        // A count of zero, or a null count, means he does not hold it, and both updates are rolled
        // back.
        const bool stillProvisioned = chosen.next() && chosen.integer(0).value_or(0) > 0;
        chosen.close();
        if (!stillProvisioned) {
            return refuse(transaction, NoLongerProvisionedMessage);
        }
        transaction.commit();
    } catch (const odbc::DbError& error) {
        document::ShowDbError(error);
        database_.close();
        return false;
    }
    // Committed: the default has changed even when the reopen fails (which has been shown).
    ReopenShowingDriverText(database_);
    return true;
}

bool UserProvisioning::Connected() const {
    return database_.isOpen();
}

// Reads the compiled applications on a connection of its own. nullopt means the open failed and an
// empty list means the query failed; each failure is shown.
std::optional<std::vector<AppRow>> CompiledApps() {
    odbc::Connection connection;
    try {
        connection.open(document::ConfigConnectionString());
    } catch (const odbc::DbError& error) {
        document::ShowDbError(error);
        return std::nullopt;
    }
    try {
        return ReadAppRows(connection, CompiledAppsQuery);
    } catch (const odbc::DbError& error) {
        document::ShowDbError(error);
        return std::vector<AppRow>{};
    }
}

namespace {

// Whether the user `userId` holds the application `appId` already.
bool HoldsApplication(odbc::Connection& connection, std::int32_t appId, std::int64_t userId) {
    odbc::ResultSet rows = connection.query(
        "select count(*) from SMS_APPLICATION_APP_USER where App_id = ? and App_User_Id = ?",
        {std::int64_t{appId}, userId});
    // A null count reads as zero.
    return rows.next() && rows.integer(0).value_or(0) > 0;
}

GrantResult AppGone(const std::string& appName) {
    // The application's name fills the format's %s.
    document::Notice(FillText(AppGoneFormat, {appName}));
    return GrantResult::AppGone;
}

GrantResult AlreadyProvisioned() {
    ui::ShowMessage(AlreadyProvisionedMessage, StatewrightCaption);
    return GrantResult::AlreadyProvisioned;
}

// Why the insert of a grant was refused, read after its transaction rolled back: the user holds
// the application already, or the application has gone; any other refusal keeps the driver's
// own words.
GrantResult RefusedGrant(odbc::Connection& connection, const std::string& appName,
                         std::int64_t userId, const odbc::DbError& error) {
    try {
        // These reads run on the same connection after the rollback, outside the refused
        // transaction.
        const std::optional<std::int32_t> appId = AppIdByName(connection, appName);
        if (!appId) {
            return AppGone(appName);
        }
        if (HoldsApplication(connection, *appId, userId)) {
            return AlreadyProvisioned();
        }
    } catch (const odbc::DbError&) {
        // The refusal itself is what the author is told.
    }
    // Reached when the application still exists and he does not hold it, or when these reads fail
    // themselves; in both cases the insert's own error is shown.
    document::ShowDbError(error);
    return GrantResult::Failed;
}

}  // namespace

// Grants the named application to ProvisionUser on a local connection, in a transaction that locks
// his row first. Before inserting, it checks that the application exists and that he does not hold
// it yet. His first application becomes his default.
GrantResult GrantApplication(const std::optional<std::string>& appName) {
    if (!appName) {
        return GrantResult::NothingSelected;
    }
    odbc::Connection connection;
    // Opened afresh; a failure has already been shown with the driver's text.
    if (!ReopenShowingDriverText(connection)) {
        return GrantResult::Failed;
    }
    try {
        odbc::Transaction transaction(connection);
        const std::optional<std::int64_t> userId = LockListedUserId(connection, ProvisionUser);
        if (!userId) {
            transaction.rollback();
            connection.close();
            document::Notice(UserChangedMessage(ProvisionUser));
            return GrantResult::UserChanged;
        }
        const std::optional<std::int32_t> appId = AppIdByName(connection, *appName);
        // Checked before the insert so that the usual refusals get their own notices; RefusedGrant
        // checks again if the insert is refused anyway.
        const bool held = appId && HoldsApplication(connection, *appId, *userId);
        if (!appId || held) {
            transaction.rollback();
            // Gone is told before held: with no id there is nothing he could hold.
            return appId ? AlreadyProvisioned() : AppGone(*appName);
        }
        // The user's first application becomes his default, whatever a list on screen shows.
        odbc::ResultSet rows = connection.query(
            "select count(*) from SMS_APPLICATION_APP_USER where App_User_Id = ?", {*userId});
        // With a count of 0 the new row gets 'y' and becomes his default; with 1 or more it gets
        // 'n'. A failed read also gives 'n'.
        const bool first = rows.next() && rows.integer(0).value_or(0) == 0;
        rows.close();
        try {
            // The values in the table's column order: application id, user id, default flag.
            connection.execute("insert into SMS_APPLICATION_APP_USER values (?,?,?)",
                               {std::int64_t{*appId}, *userId, std::string(first ? "y" : "n")});
        } catch (const odbc::DbError& error) {
            // Rolled back before RefusedGrant reads why, so its reads do not run inside the
            // refused transaction.
            transaction.rollback();
            return RefusedGrant(connection, *appName, *userId, error);
        }
        transaction.commit();
    } catch (const odbc::DbError& error) {
        // The transaction has rolled back on leaving its scope.
        document::ShowDbError(error);
        return GrantResult::Failed;
    }
    return GrantResult::Granted;
}

int GrantSettleMilliseconds() {
    // Gives 2900 when the configured engine is EngineAccess and 0 for any other engine.
    return document::GetDatabaseServerName() == document::EngineAccess ? 2900 : 0;
}

}  // namespace vpx::admin
