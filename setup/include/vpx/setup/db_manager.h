// The main dialog's logic: choosing the engine, creating, registering and removing the
// configuration database, the Access data source, and recording the result in the registry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vpx/odbc/connection.h"
#include "vpx/setup/account.h"
#include "vpx/setup/setup_view.h"

namespace vpx::setup {

class DbManager {
  public:
    // An account setting that could not be read is reported by Initialise.
    explicit DbManager(SetupView& view,
                       const registry::ReadResult<Account>& account = ReadAccountSettings());

    // Start-up: the engine dialog until an engine is chosen whose fields can be shown (Access
    // with nothing recorded registers the data source first and asks again). False when the
    // engine dialog was cancelled, or when the registry store cannot be read (said with its
    // file): the program ends without the main dialog.
    bool Initialise();
    // True once the registry store could not be read or written (and that was shown): the
    // program then ends with a failure status, also when the user closes the dialog afterwards.
    bool storeUnusable() const { return storeUnusable_; }
    // Create: validate, refuse while an engine is recorded, create or register, record.
    void OnCreateDatabase();
    // Remove: confirm, drop or unregister, empty the record.
    void OnRemoveDatabase();
    // Back: choose the engine again and set the fields up for it.
    void OnBack();

    // Schema operations. Each returns non-zero on success; a failure has been shown.
    // The creations expect the connection closed and leave it closed; the drops expect it open
    // as the administrator and leave it open on success, closed on failure.
    int CreateOracleSchema();
    int CreateSqlServerSchema();
    int DropOracleSchema();
    int DropSqlServerSchema();
    // The demonstration application on `connection` (connected as the account); 1 or 0.
    int InstallDemoApplication(odbc::Connection& connection);
    // Runs the install-directory dialog and registers the Access data source for the chosen
    // data.mdb, recording it; returns non-zero on success.
    int CreateAccessDsn();
    // Removes the Access data source; a data source that is already gone counts as removed.
    int RemoveAccessDsn();

    // Takes the controls' values into the members.
    void TakeFields();
    // Opens the connection as the administrator with the entered values (throws DbError).
    void OpenAsAdministrator();

    Engine engine() const { return engine_; }
    void SetEngine(Engine engine) { engine_ = engine; }
    bool registerExisting() const { return registerExisting_; }
    const Account& account() const { return account_; }
    odbc::Connection& connection() { return connection_; }

  private:
    struct Made {
        bool account = false;
        bool database = false;
    };

    void SetUpFieldsFor(Engine engine, bool alreadyExists, bool atStartUp);
    bool RefuseWhileRecorded(const std::string& recorded);
    bool CreateOrRegister(Engine engine);
    bool RegisterExisting(Engine engine);
    bool RemoveSelected(const std::string& recorded);
    bool Record(std::string_view dsn, std::string_view engine);
    // ReadRecordedEngine, remembering a store that could not be read.
    std::optional<std::string> ReadRecorded();
    // Says that the record could not be written (`status`), and remembers the store unusable.
    void StoreWriteFailed(registry::Status status);
    void OpenAsAccount();
    void RemoveWhatWasMade(Engine engine, const Made& made);
    bool CreateOracleAccount(Made& made);
    bool CreateSqlServerDatabase(Made& made);
    int FinishCreation(Engine engine, const Made& made, std::unique_ptr<ProgressDisplay> progress);

    SetupView& view_;
    Account account_;
    std::string accountProblem_;  // why the account settings could not be read
    Engine engine_ = Engine::Oracle;
    odbc::Connection connection_;
    std::string dsn_;
    std::string password_;
    std::string user_;
    bool demo_ = false;
    bool registerExisting_ = false;
    bool storeUnusable_ = false;
};

}  // namespace vpx::setup
