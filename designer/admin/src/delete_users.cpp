/*
 * Lists the users of the configuration database and deletes the selected ones once the author
 * confirms. Load reopens the admin connection that Delete then uses. Delete passes the users in
 * order to DeleteOne, which removes each one in its own transaction together with his provisioning
 * rows and a reload signal. It stops at the first failure, and afterwards asks the server to
 * reload whether or not any user was removed.
 */
#include "vpx/admin/delete_users.h"

#include "fill_text.h"
#include "vpx/admin/admin_rules.h"
#include "vpx/admin/setup_check.h"
#include "vpx/admin/user_lookup.h"
#include "vpx/admin/user_messages.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/document/messages.h"
#include "vpx/odbc/connection.h"
#include "vpx/shared/captions.h"
#include "vpx/shared/display_text.h"
#include "vpx/ui/message.h"

namespace vpx::admin {

UserList DeleteUsers::Load() {
    UserList list;
    // Without a configured data source, the list comes back empty with its default outcome;
    // SchemionSetUp has already shown why.
    if (!SchemionSetUp()) {
        return list;
    }
    // Closed first, so that each Load reads on a freshly opened connection.
    database_.close();
    if (!OpenAdminConnection(database_)) {
        return list;
    }
    try {
        list.rows = ReadUserRows(database_);
        list.outcome = UserList::Outcome::Filled;
    } catch (const odbc::DbError&) {
        ui::ShowMessage(document::NoConfigDatabaseMessage, StatewrightCaptionStop,
                        ui::Icon::Information);
        database_.close();
        list.rows.clear();
        list.outcome = UserList::Outcome::NoColumns;
    }
    return list;
}

DeleteOutcome DeleteUsers::Delete(const std::vector<UserRow>& selected) {
    DeleteOutcome outcome;
    if (selected.empty()) {
        ui::ShowMessage(SelectUserToDeleteMessage, StatewrightCaption,
                        ui::Icon::Information);
        return outcome;
    }
    // A single user is named in the question: his first and last names fill the format's two %s in
    // that order. Several users get one general question.
    const std::string question =
        selected.size() == 1 ? FillText(DeleteOneUserFormat, {DisplayText(selected[0].firstName),
                                                              DisplayText(selected[0].lastName)})
                             : std::string(DeleteSelectedUsersQuestion);
    if (ui::ShowMessage(question, StatewrightCaption, ui::Icon::Question,
                        ui::Buttons::YesNo) != ui::Answer::Yes) {
        return outcome;
    }
    outcome.confirmed = true;
    // The loop stops at the first user DeleteOne refuses, since that call has already shown its
    // message and closed the connection; removed counts only the users deleted before it.
    for (const UserRow& user : selected) {
        if (!DeleteOne(user)) {
            break;
        }
        ++outcome.removed;
    }
    // Sent even when nothing was removed or a deletion failed.
    compiler::SignalServerReload(compiler::FromDeleteUser, "");
    return outcome;
}

bool DeleteUsers::DeleteOne(const UserRow& user) {
    // The user and his provisioning rows go together or not at all. He is the user of the key
    // read with his row: another user may have the same number, or one the engine's comparison
    // takes for it. His row is locked first, so that no grant adds a row of his meanwhile.
    bool userRow = false;
    try {
        odbc::Transaction transaction(database_);
        long deleted = 0;
        // Nothing comes back when the row has no id, or when the row under that id no longer has
        // the listed mobile number; deleted then stays 0.
        if (const std::optional<std::int64_t> userId = LockListedUserId(database_, user)) {
            database_.execute("delete from SMS_APPLICATION_APP_USER where App_User_Id = ?",
                              {*userId});
            // userRow is true only around the user-row delete, so a failure there is shown as the
            // configuration-database message, and any other failure with the driver's text.
            userRow = true;
            deleted = database_.execute("delete from APP_USER where App_User_Id = ?", {*userId});
            userRow = false;
        }
        // Zero also covers a user deleted or changed since the list was filled. His provisioning
        // rows are put back by the rollback, and the author is told the user changed.
        if (deleted == 0) {
            transaction.rollback();
            ui::ShowMessage(UserChangedMessage(user), StatewrightCaption, ui::Icon::Information);
            return false;
        }
        // Written in the same transaction, so the signal is committed only together with the
        // deletion.
        compiler::SignalInTransaction(database_, compiler::FromDeleteUser, "");
        transaction.commit();
    } catch (const odbc::DbError& error) {
        if (userRow) {
            ui::ShowMessage(document::NoConfigDatabaseMessage, StatewrightCaptionStop,
                            ui::Icon::Information);
        } else {
            ui::ShowMessage(error.text(), StatewrightCaption);
        }
        database_.close();
        return false;
    }
    return true;
}

}  // namespace vpx::admin
