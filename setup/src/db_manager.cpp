/*
 * DbManager runs the set-up flow. Initialise checks the stored account and the local machine hive,
 * then loops on the engine dialog until the connection fields are prepared, and the Create and
 * Remove handlers later read those fields through TakeFields. Connections open either with the
 * typed login or with the stored account. storeUnusable_ is shared by the store reads and writes
 * here; it is set once one fails and is never cleared.
 */
#include "vpx/setup/db_manager.h"

#include "vpx/odbc/connection_string.h"
#include "vpx/setup/db_registry.h"
#include "vpx/setup/rules.h"
#include "vpx/ui/message.h"

namespace vpx::setup {

DbManager::DbManager(SetupView& view, const registry::ReadResult<Account>& account)
    : view_(view), account_(account.value()), accountProblem_(account.problem()) {}

bool DbManager::Initialise() {
    // A store that cannot be read would read as "nothing recorded", and the user would record
    // a configuration over the one it holds, or create an account the others do not log in as.
    std::string problem = accountProblem_;
    if (problem.empty()) {
        registry::CheckHive(registry::Hive::LocalMachine, &problem);  // "" when it can be read
    }
    if (!problem.empty()) {
        ui::ShowMessage(problem, Caption, ui::Icon::Error);
        storeUnusable_ = true;
        return false;
    }
    // Choosing Access when the store does not already record Access creates the Access data source
    // and shows the engine dialog again. Cancelling the dialog on any pass returns false.
    for (;;) {
        std::optional<EngineChoice> choice = view_.RunEngineDialog();
        if (!choice) {
            return false;
        }
        engine_ = choice->engine;
        if (engine_ == Engine::Access) {
            const std::optional<std::string> recorded = ReadRecorded();
            if (!recorded) {
                return false;
            }
            if (*recorded != EngineAccess) {
                CreateAccessDsn();
                continue;
            }
        }
        // Only an Access choice is checked against the store here. The other engines reach field
        // setup directly, and atStartUp only matters for Access.
        SetUpFieldsFor(engine_, choice->alreadyExists, true);
        return true;
    }
}

// Cancelling the dialog keeps the previous engine_ and treats it as not already existing.
void DbManager::OnBack() {
    bool alreadyExists = false;
    if (std::optional<EngineChoice> choice = view_.RunEngineDialog()) {
        engine_ = choice->engine;
        alreadyExists = choice->alreadyExists;
    }
    SetUpFieldsFor(engine_, alreadyExists, false);
}

void DbManager::SetUpFieldsFor(Engine engine, bool alreadyExists, bool atStartUp) {
    FieldSetup setup;
    if (engine == Engine::Access) {
        // The Access data source's own values, fixed; its password is never shown.
        setup.dsn = AccessDsnName;
        setup.user = account_.name;
        setup.readOnly = true;
        if (atStartUp) {
            setup.demoChecked = true;  // from Back the tick stays as it was
        }
        setup.demoEnabled = false;
        setup.removeEnabled = true;
    } else {
        // For an engine whose database already exists, the demo and remove controls are disabled
        // and Create registers it instead of creating it. registerExisting_ is set only on this
        // branch, so an Access choice leaves it as it was.
        setup.demoEnabled = !alreadyExists;
        setup.removeEnabled = !alreadyExists;
        registerExisting_ = alreadyExists;
    }
    view_.ApplyFieldSetup(setup);
}

void DbManager::TakeFields() {
    ConnectionFields fields = view_.ReadFields();
    dsn_ = fields.dsn;
    user_ = fields.user;
    password_ = fields.password;
    demo_ = fields.demo;
}

void DbManager::OpenAsAdministrator() {
    connection_.open(odbc::MakeConnectionString(dsn_, user_, password_));
}

void DbManager::OpenAsAccount() {
    connection_.open(odbc::MakeConnectionString(dsn_, account_.name, account_.password));
}

// The write runs only after the reset succeeds. Either failure is reported once through
// StoreWriteFailed, which marks the store unusable.
bool DbManager::Record(std::string_view dsn, std::string_view engine) {
    registry::Status status = ResetDatabaseRegistry();
    if (status == registry::Status::Ok) {
        status = WriteDatabaseRegistry(dsn, engine);
    }
    if (status != registry::Status::Ok) {
        StoreWriteFailed(status);
        return false;
    }
    return true;
}

void DbManager::StoreWriteFailed(registry::Status status) {
    ui::ShowMessage(FormatMessage(msg::RegistryWriteFailed, registry::StatusText(status)), Caption,
                    ui::Icon::Warning);
    storeUnusable_ = true;
}

std::optional<std::string> DbManager::ReadRecorded() {
    std::optional<std::string> recorded = ReadRecordedEngine();
    // The flag is sticky: a successful read never clears a failure set earlier.
    storeUnusable_ = storeUnusable_ || !recorded;
    return recorded;
}

}  // namespace vpx::setup
