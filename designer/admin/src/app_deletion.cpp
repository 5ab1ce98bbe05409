/*
 * Deletes an application from the configuration database once the author proves ownership by
 * choosing its document file. LoadList fills the picker over the administration connection,
 * listing compiled or uncompiled applications according to kind_. Delete opens the shared
 * configuration database, asks for confirmation and begins a transaction. It then asks for the
 * document, requires the sdg extension and exactly the selected stored name, and only then lets
 * DeleteRows remove the rows and commit. The document file is removed after the commit, and any
 * refusal once the transaction has begun rolls it back.
 */
#include "vpx/admin/app_deletion.h"

#include <filesystem>

#include "vpx/admin/admin.h"
#include "vpx/compiler/compiled_rows.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/odbc/connection.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"
#include "vpx/document/show.h"

namespace vpx::admin {
namespace {

// The columns of one application row that deletion needs: appId is 0 when its column is null, and
// an empty dbId means no SMS_APP_DATABASE row is deleted.
struct NamedApp {
    std::int64_t appId = 0;
    std::optional<std::int64_t> dbId;
    std::string status;
};

// The application row whose APP_NAME is exactly name: engines whose name column ignores letter
// case may return a twin as well.
std::optional<NamedApp> FindApp(odbc::Connection& db, const std::string& name) {
    odbc::ResultSet rows = db.query(
        "select APP_NAME, APP_ID, APP_DB_ID, APP_STATUS from SMS_APPLICATION where APP_NAME = ?",
        {name});
    while (rows.next()) {
        if (rows.textOrEmpty(0) == name) {
            return NamedApp{rows.integer(1).value_or(0), rows.integer(2), rows.textOrEmpty(3)};
        }
    }
    return std::nullopt;
}

// Returns the extension without its dot: doc.sdg gives sdg, and a name without an extension gives
// an empty string.
std::string ExtensionOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

}  // namespace

std::string RemovedMessage(const std::string& name) {
    return "Application '" + name + "' has been successfully removed from the database.";
}

// Opens the document only to read the name it leaves in CurrentAppName, then closes it and clears
// CurrentDocument so that no opened document stays current; nullopt when the file cannot be
// opened.
std::optional<std::string> DeletionUi::OpenedAppName(const std::string& path) {
    document::CStatewrightDoc document;
    if (!document.OnOpenDocument(path)) {
        document.OnCloseDocument();
        return std::nullopt;
    }
    std::string name = document::CurrentAppName;
    document.OnCloseDocument();
    document::CurrentDocument = nullptr;
    return name;
}

DeleteList AppDeletion::LoadList() {
    DeleteList list;
    // Returns before show is set, with no rows and no columns.
    if (document::GetConfigDsn().empty()) {
        document::Notice(kind_ == DeleteKind::Compiled ? NotSetUpDeleteCompiledMessage : NotSetUpMessage);
        return list;
    }
    // The shared connection is created once and closed before each open, so a connection left open
    // by an earlier use is opened afresh.
    CreateAdminDatabase();
    odbc::Connection& db = *AdminDatabase();
    CloseAdminDatabase();
    if (!OpenAdminConnection(db)) {
        return list;
    }
    // The picker is shown once connected even if the read then fails; columns are set only after a
    // successful read.
    list.show = true;
    try {
        list.rows = ReadAppRows(
            db, kind_ == DeleteKind::Compiled ? CompiledAppsQuery : UncompiledAppsQuery);
        list.columns = true;
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(error.text(), StatewrightCaption);
    }
    CloseAdminDatabase();
    return list;
}

// Compiled deletion shows the error in a message box and uncompiled deletion through Notice;
// either way the configuration connection, when there is one, is rolled back and closed.
void AppDeletion::Failed(const odbc::DbError& error) {
    if (kind_ == DeleteKind::Compiled) {
        ui::ShowMessage(error.text(), StatewrightCaption);
    } else {
        document::Notice(error.text());
    }
    if (document::ConfigDatabase()) {
        RollBackAndClose(*document::ConfigDatabase());
    }
}

// Always returns false, so a refusal can return it directly; a failed rollback goes through
// Failed.
bool AppDeletion::RollBack() {
    try {
        document::ConfigDatabase()->rollback();
    } catch (const odbc::DbError& error) {
        Failed(error);
    }
    return false;
}

bool AppDeletion::Delete(const std::optional<std::string>& selectedName) {
    odbc::Connection* db = document::OpenConfigDatabase();
    if (db == nullptr) {
        return false;
    }
    // The database is opened before the selection is checked, so a missing selection returns with
    // no transaction begun.
    if (!selectedName) {
        document::Notice(NoSelectionToDeleteMessage);
        return false;
    }
    const char* question =
        kind_ == DeleteKind::Compiled ? DeleteCompiledQuestion : DeleteUncompiledQuestion;
    if (ui::ShowMessage(question, StatewrightCaption, ui::Icon::Question, ui::Buttons::YesNo) !=
        ui::Answer::Yes) {
        return false;
    }
    const std::string& name = *selectedName;
    try {
        if (!db->beginTrans()) {
            return false;  // a live connection without transactions deletes nothing, silently
        }
    } catch (const odbc::DbError& error) {
        // A dead connection (the server went away): shown and closed, so the next Delete
        // connects afresh instead of failing on the same connection again.
        Failed(error);
        return false;
    }
    // Asked only after the transaction has begun, so each refusal below rolls it back.
    std::optional<std::string> path = ui_.AskDocumentFile();
    if (!path) {
        return RollBack();
    }
    // The comparison is exact: an extension in any other letter case is refused.
    if (ExtensionOf(*path) != "sdg") {
        ui::ShowMessage(NotStatewrightFileMessage, StatewrightCaption);
        return RollBack();
    }
    std::optional<std::string> stored = ui_.OpenedAppName(*path);
    // The file must store exactly the selected name; a file that cannot be opened is refused
    // without this message.
    if (!stored || *stored != name) {
        if (stored) {
            ui::ShowMessage(NotOriginalFileMessage, StatewrightCaption);
        }
        return RollBack();
    }
    std::string status;
    // On failure DeleteRows has already shown the error and rolled back and closed the connection.
    if (!DeleteRows(name, &status)) {
        return false;
    }
    // Only now is the application gone from the database: its document may go too.
    std::error_code ignored;
    // A failure to remove the file is ignored, because the rows are already gone; the notice still
    // follows.
    std::filesystem::remove(*path, ignored);
    document::Notice(RemovedMessage(name));
    return true;
}

// When no row has exactly this name, nothing is deleted and the empty transaction is still
// committed, so Delete reports the removal and deletes the file.
bool AppDeletion::DeleteRows(const std::string& name, std::string* status) {
    odbc::Connection& db = *document::ConfigDatabase();
    try {
        if (std::optional<NamedApp> app = FindApp(db, name)) {
            const odbc::Params byId{app->appId};
            // The application's row is locked before anything belonging to it is deleted.
            compiler::LockApplicationRow(db, app->appId);
            if (kind_ == DeleteKind::Compiled) {
                *status = app->status;
                // The stored columns go with the states they belong to, so that a later
                // application given the same id does not inherit them.
                compiler::DeleteCompiledRowsOf(db, app->appId);
                db.execute("delete from SMS_APPLICATION_APP_USER where App_id = ?", byId);
            }
            // An uncompiled application loses only this row and its database row.
            db.execute("delete from SMS_APPLICATION where App_id = ?", byId);
            if (app->dbId) {
                db.execute("delete from SMS_APP_DATABASE where APP_DB_ID = ?", {*app->dbId});
            }
            // The server hears of it exactly when the rows are gone.
            if (kind_ == DeleteKind::Compiled && app->status == "e") {
                compiler::SignalInTransaction(db, compiler::FromDeleteCompiledApps, "");
            }
        }
        db.commitTrans();
    } catch (const odbc::DbError& error) {
        Failed(error);
        return false;
    }
    return true;
}

}  // namespace vpx::admin
