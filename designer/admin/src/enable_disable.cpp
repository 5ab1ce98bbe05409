/*
 * Applies an enable/disable dialog's status changes on the shared configuration connection, inside
 * a transaction the dialog keeps open. Take reopens that connection and begins the transaction
 * again whenever none is running. Every status update passes through CountDbOperation, which can
 * commit or roll back a batch and then start afresh. Ok commits whatever is left, with the reload
 * signal in the same transaction, and Cancel rolls it back. The AppStatusChanged flag, cleared by
 * Start and set by the updates, tells Ok whether to signal.
 */
#include "vpx/admin/enable_disable.h"

#include "vpx/compiler/compiled_rows.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/odbc/connection.h"
#include "vpx/document/config_db.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {
namespace {

// Shows the driver's text, then rolls back and closes the connection, dropping its uncommitted
// changes.
void Failed(odbc::Connection& connection, const odbc::DbError& error, const char* caption) {
    ui::ShowMessage(error.text(), caption);
    RollBackAndClose(connection);
}

// The same for the shared connection, whichever object it is now.
void SharedFailed(const odbc::DbError& error, const char* caption) {
    ui::ShowMessage(error.text(), caption);
    // The shared connection may be gone already; then only the message is shown.
    if (document::ConfigDatabase()) {
        RollBackAndClose(*document::ConfigDatabase());
    }
}

// Sets every application that has at least one state_transition row to the given status. For
// example, 'd' builds "... app_status = 'd' where sms_application.app_id in (...)".
std::string AllUpdate(char status) {
    return std::string("update sms_application set sms_application.app_status = '") + status +
           "' where sms_application.app_id in (select state_transition.app_id from "
           "state_transition group by state_transition.app_id)";
}

}  // namespace

bool& AppStatusChanged() {
    static bool changed = false;
    return changed;
}

odbc::Connection* EnableDisableSession::Take() {
    odbc::Connection* connection = document::OpenConfigDatabase();
    // After a database error closed the connection, reopening it must not leave later changes
    // committed as they are made: the dialog's transaction is begun again.
    if (connection != nullptr && !connection->inTransaction()) {
        connection->beginTrans();
    }
    return connection;
}

bool EnableDisableSession::Start() {
    // The flag and the batch count are cleared for a new dialog. Once the connection is open, true
    // is returned even when beginning the transaction then fails; that failure has been shown.
    AppStatusChanged() = false;
    batch_.Reset();
    if (document::OpenConfigDatabase() == nullptr) {
        return false;
    }
    try {
        Take();
    } catch (const odbc::DbError& error) {
        SharedFailed(error, StatewrightCaption);
    }
    return true;
}

StatusLists EnableDisableSession::Fill() {
    StatusLists lists;
    odbc::Connection* connection = nullptr;
    try {
        connection = Take();
    } catch (const odbc::DbError& error) {
        SharedFailed(error, StatewrightCaption);
        return lists;
    }
    if (connection == nullptr) {
        ui::ShowMessage(NoConnectionMessage, StatewrightCaption);
        return lists;
    }
    try {
        // Each list is read on its own, so a failure of the first leaves it empty and the second
        // is still tried.
        lists.enabled = TopInserted(ReadAppRows(*connection, EnabledAppsQuery));
    } catch (const odbc::DbError& error) {
        Failed(*connection, error, StatewrightCaption);
    }
    try {
        lists.disabled = TopInserted(ReadAppRows(*connection, DisabledAppsQuery));
    } catch (const odbc::DbError& error) {
        Failed(*connection, error, StatewrightCaption);
    }
    return lists;
}

bool EnableDisableSession::SetSelected(const std::vector<AppRow>& rows, char status,
                                       const char* noSelection) {
    // An empty selection shows the hint and still sets the changed flag and returns true.
    if (rows.empty()) {
        ui::ShowMessage(noSelection, StatewrightCaption);
        AppStatusChanged() = true;
        return true;
    }
    for (const AppRow& row : rows) {
        odbc::Connection* connection = nullptr;
        try {
            // Taken again for each row, since CountDbOperation may have ended the transaction and
            // released the connection after the previous row.
            connection = Take();
            if (connection == nullptr) {
                return false;
            }
            // By its id: another application may hold the same name in another letter case.
            const std::optional<std::int64_t> id = compiler::ApplicationIdOn(*connection, row.name);
            if (!id) {
                continue;  // deleted since the list was filled
            }
            connection->execute("update sms_application set App_Status = ? where App_id = ?",
                                {std::string(1, status), *id});
            // Counts toward the batch, and may commit or roll back the changes made so far.
            CountDbOperation();
        } catch (const odbc::DbError& error) {
            SharedFailed(error, DsnErrorCaption);
            // SharedFailed has rolled back every update since the last batch commit, the rows
            // before this one included.
            return false;
        }
    }
    AppStatusChanged() = true;
    return true;
}

bool EnableDisableSession::EnableSelected(const std::vector<AppRow>& selectedDisabled) {
    return SetSelected(selectedDisabled, 'e', NoDisabledSelectionMessage);
}

bool EnableDisableSession::DisableSelected(const std::vector<AppRow>& selectedEnabled) {
    return SetSelected(selectedEnabled, 'd', NoEnabledSelectionMessage);
}

bool EnableDisableSession::SetAll(char status) {
    try {
        odbc::Connection* connection = Take();
        if (connection == nullptr) {
            return false;
        }
        connection->execute(AllUpdate(status));
        CountDbOperation();
    } catch (const odbc::DbError& error) {
        SharedFailed(error, StatewrightCaption);
        return false;
    }
    // The server hears of it once the dialog's transaction is committed, with the rest of the
    // dialog's changes; a Cancel undoes it as well.
    AppStatusChanged() = true;
    return true;
}

bool EnableDisableSession::EnableAll(bool disabledListHasRows) {
    // An empty list has nothing to change, so it succeeds without touching the database.
    return !disabledListHasRows || SetAll('e');
}

bool EnableDisableSession::DisableAll(bool enabledListHasRows) {
    return !enabledListHasRows || SetAll('d');
}

void EnableDisableSession::CountDbOperation() {
    // Only when batch_.Count() reports a full batch is the author asked whether to commit it or
    // roll it back. The connection is then released and taken again, so that a new transaction
    // begins.
    if (!batch_.Count()) {
        return;
    }
    odbc::Connection& connection = *document::ConfigDatabase();
    if (AskCommitBatch()) {
        if (connection.inTransaction()) {
            connection.commitTrans();
        }
    } else {
        connection.rollback();
    }
    document::ReleaseConfigDatabase();
    Take();
}

void EnableDisableSession::Ok() {
    bool committed = true;
    std::unique_ptr<odbc::Connection>& shared = document::ConfigDatabase();
    bool signalled = false;
    // Only an open connection in a transaction is committed. Otherwise the changed flag still
    // leads to a separate signal below.
    if (shared && shared->isOpen() && shared->inTransaction()) {
        try {
            // The signal is committed with the changes it announces, or neither is.
            if (AppStatusChanged()) {
                compiler::SignalInTransaction(*shared, compiler::FromEnableOrDisableApps, "");
                signalled = true;
            }
            shared->commitTrans();
        } catch (const odbc::DbError& error) {
            Failed(*shared, error, StatewrightCaption);
            committed = false;
        }
    }
    document::ReleaseConfigDatabase();
    // When statuses changed but no signal went out with a commit here, for example because they
    // were committed by a batch, the reload is signalled on its own.
    if (committed && AppStatusChanged() && !signalled) {
        compiler::SignalServerReload(compiler::FromEnableOrDisableApps, "");
    }
}

void EnableDisableSession::Cancel() {
    std::unique_ptr<odbc::Connection>& shared = document::ConfigDatabase();
    if (shared) {
        // Rolls back every change since the last batch commit; changes a batch commit has already
        // made stay.
        RollBackAndClose(*shared);
    }
    document::ReleaseConfigDatabase();
}

}  // namespace vpx::admin
