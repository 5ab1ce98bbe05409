/*
 * Keeps the Access Mode dialog's work in one transaction on the shared configuration connection.
 * Start opens that connection and registers it in AccessModeDatabase; End commits or rolls it back
 * and releases it. Fill reads the anonymous and registered lists, and the To and All methods
 * rewrite ACCESS_MODE application by application, refusing anonymous mode to any application whose
 * queries hold identity variables. Each write goes through CountDbOperation, which on every
 * fifteenth count asks whether to commit so far and then begins a new transaction. The server's
 * reload mark is kept as a flag and written only just before a commit; any failure, rollback or
 * cancel drops it.
 */
#include "vpx/admin/access_mode.h"

#include "vpx/compiler/compiled_rows.h"
#include "vpx/odbc/connection.h"
#include "vpx/document/config_db.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {
namespace {

// Mode 1 is anonymous and 0 is registered, as ToAnonymous and ToRegistered pass them.
constexpr const char* ModeUpdate = "update SMS_Application set Access_Mode = ? where App_id = ?";
constexpr const char* EnabledAnonymousQuery =
    "select APP_NAME from sms_application where ACCESS_MODE = 1 and APP_STATUS = 'e' and app_id "
    "in (select app_id from state_transition)";
// Rewrites every application that has a state transition, whatever its mode; the query above only
// decides whether the server must be told.
constexpr const char* AllToRegisteredUpdate =
    "UPDATE SMS_APPLICATION SET ACCESS_MODE = 0 WHERE app_id in (select app_id from "
    "state_transition)";
constexpr const char* Changed = "changed";

// A closed stand-in for the shared connection once it has been released: every statement on
// it fails as on any closed connection.
odbc::Connection& ClosedConnection() {
    static odbc::Connection closed;
    return closed;
}

}  // namespace

// The shared state between a session and db(): set by Start, cleared by End, and null before
// Start, after End, and when the configuration database failed to open.
odbc::Connection*& AccessModeDatabase() {
    static odbc::Connection* connection = nullptr;
    return connection;
}

// Quotes each name and joins them with a comma and space, then drops the separator after the last
// one, so names A and B give "A", "B" with no trailing comma; with no names the list stays empty
// and the resize is skipped.
std::string IdentityRefusalMessage(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += "\"" + name + "\", ";
    }
    if (list.size() >= 2) {
        list.resize(list.size() - 2);
    }
    return "One or more query boxes in application(s) " + list +
           " contain(s) identity variables \"&&firstname&&\" or \"&&lastname&&\" or both and "
           "therefore these applications cannot be provisioned to anonymous users. Please edit "
           "the application(s) " +
           list + " to remove identity variables and try again.";
}

odbc::Connection& AccessModeSession::db() {
    odbc::Connection* connection = AccessModeDatabase();
    return connection != nullptr ? *connection : ClosedConnection();
}

bool AccessModeSession::Start() {
    // The batch count starts afresh with each session.
    batch_.Reset();
    AccessModeDatabase() = document::OpenConfigDatabase();
    if (AccessModeDatabase() == nullptr) {
        return false;
    }
    try {
        // A failed begin is shown and closes the connection, yet Start still returns true; only a
        // missing configuration database gives false.
        db().beginTrans();
    } catch (const odbc::DbError& error) {
        ReadFailed(error);
    }
    return true;
}

// Each list is read in its own try, and a list stays empty when its read fails.
ModeLists AccessModeSession::Fill() {
    ModeLists lists;
    try {
        lists.anonymous = TopInserted(ReadAppRows(db(), AnonymousAppsQuery));
    } catch (const odbc::DbError& error) {
        ReadFailed(error);
    }
    try {
        lists.registered = TopInserted(ReadAppRows(db(), RegisteredAppsQuery));
    } catch (const odbc::DbError& error) {
        ReadFailed(error);
    }
    return lists;
}

// Reads the query of every state with Contents_Type 0 and stops at the first one that holds an
// identity variable.
bool AccessModeSession::IsAppFreeOfIdentityVariables(std::int64_t appId) {
    try {
        odbc::ResultSet rows =
            db().query("select Query from States where Contents_Type = 0 and App_id = ?", {appId});
        while (rows.next()) {
            if (!IsQueryFreeOfIdentityVariables(rows.textOrEmpty(0))) {
                return false;
            }
        }
    } catch (const odbc::DbError& error) {
        ReadFailed(error);
    }
    return true;
}

// Looks each row up by name on the open transaction and updates its mode by id; a row whose
// application no longer exists is skipped. When refused is non-null, an application with identity
// variables is left unchanged and its name is collected. The first database failure rolls back and
// closes the connection and returns false, taking with it the updates not yet committed by a
// batch.
bool AccessModeSession::SetMode(const std::vector<AppRow>& rows, int mode,
                                std::vector<std::string>* refused) {
    for (const AppRow& row : rows) {
        // By its id: another application may hold the same name or keyword in another letter
        // case.
        std::optional<std::int64_t> id;
        try {
            id = compiler::ApplicationIdOn(db(), row.name);
        } catch (const odbc::DbError& error) {
            ChangeFailed(error);
            return false;
        }
        if (!id) {
            continue;  // deleted since the list was filled
        }
        if (refused != nullptr && !IsAppFreeOfIdentityVariables(*id)) {
            refused->push_back(row.name);
            continue;
        }
        try {
            // Notify runs before the count, so a batch commit triggered here also writes the
            // reload mark for this change; an enabled application adds two counts, one through
            // Notify and one here.
            db().execute(ModeUpdate, {std::int64_t{mode}, *id});
            NotifyAccessModeChange(*id);
            CountDbOperation();
        } catch (const odbc::DbError& error) {
            ChangeFailed(error);
            return false;
        }
    }
    return true;
}

bool AccessModeSession::ToAnonymous(const std::vector<AppRow>& selectedRegistered) {
    // An empty selection only shows a message and counts as success, because nothing was changed.
    if (selectedRegistered.empty()) {
        ui::ShowMessage(NoRegisteredSelectionMessage, StatewrightCaption);
        return true;
    }
    std::vector<std::string> refused;
    if (!SetMode(selectedRegistered, 1, &refused)) {
        return false;
    }
    // Refused applications are named after the others have been updated; a refusal does not make
    // the call fail.
    if (!refused.empty()) {
        ui::ShowMessage(IdentityRefusalMessage(refused), StatewrightCaption);
    }
    return true;
}

bool AccessModeSession::ToRegistered(const std::vector<AppRow>& selectedAnonymous) {
    if (selectedAnonymous.empty()) {
        ui::ShowMessage(NoAnonymousSelectionMessage, StatewrightCaption);
        return true;
    }
    return SetMode(selectedAnonymous, 0, nullptr);
}

// Looks for an enabled anonymous application before the blanket update, so the reload mark is set
// only when one of them leaves anonymous mode.
bool AccessModeSession::AllToRegistered() {
    bool anyEnabledAnonymous = false;
    try {
        odbc::ResultSet rows = db().query(EnabledAnonymousQuery);
        anyEnabledAnonymous = rows.next();
    } catch (const odbc::DbError& error) {
        ReadFailed(error);
    }
    try {
        if (anyEnabledAnonymous) {
            UpdateReloadAccessMode(Changed);
        }
        db().execute(AllToRegisteredUpdate);
        CountDbOperation();
    } catch (const odbc::DbError& error) {
        ChangeFailed(error);
        return false;
    }
    return true;
}

bool AccessModeSession::AllToAnonymous(const std::vector<AppRow>& registeredList) {
    // Unlike ToAnonymous, an empty list returns true without a message.
    if (registeredList.empty()) {
        return true;
    }
    return ToAnonymous(registeredList);
}

// Only an application whose App_Status is 'e' sets the reload mark; a missing row or a read
// failure leaves it unset.
void AccessModeSession::NotifyAccessModeChange(std::int64_t appId) {
    bool enabled = false;
    try {
        odbc::ResultSet rows =
            db().query("select App_Status from SMS_Application where App_id = ?", {appId});
        enabled = rows.next() && rows.textOrEmpty(0) == "e";
    } catch (const odbc::DbError& error) {
        ReadFailed(error);
    }
    if (enabled) {
        UpdateReloadAccessMode(Changed);
    }
}

// Any value other than Changed is ignored.
void AccessModeSession::UpdateReloadAccessMode(const std::string& value) {
    if (value != Changed) {
        return;
    }
    // Written just before the transaction commits: the reload row is the last lock it takes, as
    // a compile's is, so that a compile holding an application's row never waits for this
    // dialog's reload row while the dialog waits for that application's row.
    reloadMarkPending_ = true;
    // A failed commit of the batch is the caller's change failure.
    CountDbOperation();
}

// The flag is cleared only after the mark's update has run; if that update throws, the flag stays
// set until the caller's error path clears it.
void AccessModeSession::CommitWithReloadMark(odbc::Connection& connection) {
    if (reloadMarkPending_) {
        connection.execute("update app_reload set access_mode = 'changed'");
        reloadMarkPending_ = false;
    }
    connection.commitTrans();
}

// Example: in a fresh session, counts 1 to 14 return at once and the fifteenth asks. OK commits
// when a transaction is open; Cancel rolls back every uncommitted change, the reload mark
// included. Either way a new transaction begins, so later statements still run inside one.
void AccessModeSession::CountDbOperation() {
    if (!batch_.Count()) {
        return;
    }
    odbc::Connection& connection = db();
    if (AskCommitBatch()) {
        if (connection.inTransaction()) {
            CommitWithReloadMark(connection);
        }
    } else {
        connection.rollback();
    }
    reloadMarkPending_ = false;
    connection.beginTrans();
}

// Both failure paths drop the pending mark, since the rollback discarded the changes it was for;
// they differ only in the caption.
void AccessModeSession::ReadFailed(const odbc::DbError& error) {
    ui::ShowMessage(error.text(), StatewrightCaption);
    RollBackAndClose(db());
    reloadMarkPending_ = false;
}

void AccessModeSession::ChangeFailed(const odbc::DbError& error) {
    ui::ShowMessage(error.text(), DsnErrorCaption);
    RollBackAndClose(db());
    reloadMarkPending_ = false;
}

// A commit writes the reload mark first; a failed commit or rollback is shown and the connection
// is rolled back and closed. The shared database is then released and the pointer cleared, whether
// or not the connection was open.
void AccessModeSession::End(bool commit) {
    odbc::Connection& connection = db();
    if (connection.isOpen() && connection.inTransaction()) {
        try {
            if (commit) {
                CommitWithReloadMark(connection);
            } else {
                connection.rollback();
            }
        } catch (const odbc::DbError& error) {
            ui::ShowMessage(error.text(), StatewrightCaption);
            RollBackAndClose(connection);
        }
    }
    reloadMarkPending_ = false;
    document::ReleaseConfigDatabase();
    AccessModeDatabase() = nullptr;
}

void AccessModeSession::Ok() {
    End(true);
}

void AccessModeSession::Cancel() {
    End(false);
}

}  // namespace vpx::admin
