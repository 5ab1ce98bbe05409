// The main dialog's Create and Remove.
#include "manager_internal.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/db_registry.h"
#include "vpx/setup/rules.h"

namespace vpx::setup {

using detail::Show;
using odbc::DbError;

// Checks run in order. A data source name is always required, and a user only for engines other
// than Access. Then any engine already recorded blocks creation. An unreadable store stops here
// without a further message, because ReadRecordedEngine has already shown one.
void DbManager::OnCreateDatabase() {
    TakeFields();
    if (dsn_.empty()) {
        Show(msg::SpecifyDsn);
        return;
    }
    if (user_.empty() && engine_ != Engine::Access) {
        Show(msg::SpecifyUser);
        return;
    }
    const std::optional<std::string> recorded = ReadRecorded();
    if (!recorded || RefuseWhileRecorded(*recorded)) {
        return;
    }
    // Access makes a data source rather than a schema, so it skips the create-or-register step and
    // its success message.
    if (engine_ == Engine::Access) {
        CreateAccessDsn();
        return;
    }
    if (registerExisting_ ? RegisterExisting(engine_) : CreateOrRegister(engine_)) {
        Show(msg::CreatedSuccessfully, ui::Icon::Information);
    }
}

// An empty or unrecognised record lets creation go on. Any of the three engines refuses it, and
// only the Oracle and SQL Server cases clear the typed fields.
bool DbManager::RefuseWhileRecorded(const std::string& recorded) {
    if (recorded == EngineSqlServer || recorded == EngineOracle) {
        Show(recorded == EngineOracle ? msg::CreatedAgainstOracle : msg::CreatedAgainstSqlServer);
        view_.ClearConnectionFields();
        return true;
    }
    if (recorded == EngineAccess) {
        Show(msg::CreatedAgainstAccess);
        return true;
    }
    return false;
}

bool DbManager::CreateOrRegister(Engine engine) {
    int created = engine == Engine::Oracle ? CreateOracleSchema() : CreateSqlServerSchema();
    if (created == 0) {
        view_.ClearConnectionFields();
        return false;
    }
    // The store is rewritten only after the schema was created, and the result reports whether
    // that write succeeded.
    bool recorded = Record(dsn_, EngineName(engine));
    view_.ClearConnectionFields();
    return recorded;
}

bool DbManager::RegisterExisting(Engine engine) {
    try {
        OpenAsAccount();
        std::string database = connection_.databaseName();
        // An Oracle data source must report no database name, and a SQL Server one must report
        // SqlServerDatabase. The query on sms_application then proves the configuration tables are
        // reachable under the stored account.
        bool fits = engine == Engine::Oracle ? database.empty() : database == SqlServerDatabase;
        if (!fits) {
            detail::ShowPlain(DsnNotConsistent);
            connection_.close();
            return false;
        }
        connection_.query("select * from sms_application").close();
    } catch (const DbError& e) {
        Show(ConnectMessage(e.text()));
        connection_.close();
        return false;
    }
    connection_.close();
    bool recorded = Record(dsn_, EngineName(engine));
    view_.ClearConnectionFields();
    return recorded;
}

void DbManager::OnRemoveDatabase() {
    if (ui::ShowMessage(msg::ConfirmRemove, Caption, ui::Icon::Error, ui::Buttons::OkCancel) !=
        ui::Answer::Ok) {
        return;
    }
    // Access removal needs no administrator connection, so only the other engines open one before
    // the store is read.
    TakeFields();
    if (engine_ != Engine::Access) {
        try {
            OpenAsAdministrator();
        } catch (const DbError& e) {
            Show(e.text());
            connection_.close();
            view_.ClearConnectionFields();
            return;
        }
    }
    const std::optional<std::string> recorded = ReadRecorded();
    if (!recorded) {
        connection_.close();
        return;
    }
    if (!RemoveSelected(*recorded)) {
        return;
    }
    // The record is emptied only after a successful removal, and a failure to empty it is reported
    // as a store write failure.
    registry::Status status = WriteDatabaseRegistry("", "");
    connection_.close();
    if (status != registry::Status::Ok) {
        StoreWriteFailed(status);
        return;
    }
    Show(msg::RemovedSuccessfully, ui::Icon::Information);
}

// Drops or unregisters what the chosen engine holds; false when it stopped (and has said why).
bool DbManager::RemoveSelected(const std::string& recorded) {
    // Example: removing with SQL Server chosen while the store records Oracle shows the Oracle
    // conflict text. An empty or unrecognised record gives nullptr and so DoesNotExist.
    if (recorded.empty() || recorded != EngineName(engine_)) {
        // Another engine's record is never emptied from here: the engine dialog refuses that
        // choice, and a record changed since then is reported the same way.
        const char* conflict = EngineChoiceConflict(engine_, recorded);
        Show(conflict ? conflict : msg::DoesNotExist, ui::Icon::Information);
        connection_.close();
        if (engine_ == Engine::Oracle) {
            view_.ClearConnectionFields();
        }
        return false;
    }
    switch (engine_) {
        case Engine::Oracle:
            if (DropOracleSchema() == 0) {
                connection_.close();
                view_.ClearConnectionFields();
                return false;
            }
            view_.ClearConnectionFields();
            break;
        case Engine::SqlServer:
            // The drop routines show their own error first. SQL Server and Access failures then
            // add RemoveFailed, while Oracle failures do not.
            if (DropSqlServerSchema() == 0) {
                Show(msg::RemoveFailed, ui::Icon::Information);
                connection_.close();
                return false;
            }
            break;
        case Engine::Access:
            if (RemoveAccessDsn() == 0) {
                Show(msg::RemoveFailed, ui::Icon::Information);
                return false;
            }
            break;
    }
    return true;
}

}  // namespace vpx::setup
