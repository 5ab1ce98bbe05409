// Creating the configuration database on "Oracle" and "SQL Server".
#include "manager_internal.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/setup/account.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/rules.h"
#include "vpx/setup/schema_statements.h"

namespace vpx::setup {

using detail::Show;
using detail::Step;
using odbc::DbError;

// The steps run in a fixed order: settings check, administrator connection, account creation
// (which closes the connection), reconnection as the account, then every statement in one
// transaction. Any failure after the account exists goes through RemoveWhatWasMade.
int DbManager::CreateOracleSchema() {
    TakeFields();
    // Oracle's create user statement splices the name and password into its text, so both are
    // checked before any connection is opened.
    if (!IsPlainAccountWord(account_.name) || !IsPlainAccountWord(account_.password)) {
        Show(msg::BadAccountSettings);
        return 0;
    }
    try {
        OpenAsAdministrator();
    } catch (const DbError& e) {
        Show(ConnectMessage(e.text()));
        connection_.close();
        return 0;
    }
    Made made;
    if (!CreateOracleAccount(made)) {
        return 0;
    }
    try {
        OpenAsAccount();
    } catch (const DbError& e) {
        Show(ConnectMessage(e.text()));
        connection_.close();
        RemoveWhatWasMade(Engine::Oracle, made);
        return 0;
    }
    // The bar advances 5 per step, and the first Step runs before any statement.
    std::unique_ptr<ProgressDisplay> progress = view_.CreateProgress(IdsGenerating, 5);
    Step(progress);
    try {
        odbc::Transaction transaction(connection_);
        for (const SchemaStatement& statement : OracleSchemaStatements()) {
            connection_.execute(statement.sql);
            if (statement.advance) {
                Step(progress);
            }
        }
        transaction.commit();
    } catch (const DbError& e) {
        // Destroying the display closes it and enables the main dialog again before the error is
        // shown.
        progress.reset();
        Show(e.text());
        connection_.close();
        RemoveWhatWasMade(Engine::Oracle, made);
        return 0;
    }
    return FinishCreation(Engine::Oracle, made, std::move(progress));
}

// made.account is set right after create user, so a failing grant still gets the user dropped. On
// success the administrator connection is closed, because the caller reopens as the account.
bool DbManager::CreateOracleAccount(Made& made) {
    try {
        odbc::Transaction transaction(connection_);
        connection_.execute("create user " + account_.name + " identified by " + account_.password);
        made.account = true;
        connection_.execute("grant dba to " + account_.name);
        transaction.commit();
    } catch (const DbError& e) {
        Show(FormatMessage(msg::OracleAccountFailed, e.text()));
        connection_.close();
        RemoveWhatWasMade(Engine::Oracle, made);
        return false;
    }
    connection_.close();
    return true;
}

// Follows the Oracle path without the plain-word check, since these login statements bind the name
// and password as parameters; connection errors are shown as the server's text alone.
int DbManager::CreateSqlServerSchema() {
    TakeFields();
    try {
        OpenAsAdministrator();
    } catch (const DbError& e) {
        Show(e.text());
        connection_.close();
        return 0;
    }
    Made made;
    if (!CreateSqlServerDatabase(made)) {
        return 0;
    }
    try {
        // The login's default database is VarunoPlexim: the schema goes there.
        OpenAsAccount();
    } catch (const DbError& e) {
        Show(e.text());
        connection_.close();
        RemoveWhatWasMade(Engine::SqlServer, made);
        return 0;
    }
    // The bar advances 7 per step, with one extra Step after the commit instead of one before the
    // statements.
    std::unique_ptr<ProgressDisplay> progress = view_.CreateProgress(IdsGenerating, 7);
    try {
        odbc::Transaction transaction(connection_);
        for (const SchemaStatement& statement : SqlServerSchemaStatements()) {
            connection_.execute(statement.sql);
            if (statement.advance) {
                Step(progress);
            }
        }
        transaction.commit();
        Step(progress);
    } catch (const DbError& e) {
        progress.reset();
        Show(FormatMessage(msg::SqlServerSchemaFailed, e.text()));
        connection_.close();
        RemoveWhatWasMade(Engine::SqlServer, made);
        return 0;
    }
    return FinishCreation(Engine::SqlServer, made, std::move(progress));
}

// Each flag is set after its statement succeeds, so undoing drops exactly what exists. For
// example, a failing sp_addlogin leaves database true and account false, and only the database is
// dropped.
bool DbManager::CreateSqlServerDatabase(Made& made) {
    try {
        odbc::Transaction transaction(connection_);
        connection_.execute(std::string("create database ") + SqlServerDatabase);
        made.database = true;
        connection_.execute("EXEC sp_addlogin ?, ?, 'VarunoPlexim'",
                            {account_.name, account_.password});
        made.account = true;
        connection_.execute("EXEC sp_addsrvrolemember ?, 'sysadmin'", {account_.name});
        transaction.commit();
    } catch (const DbError& e) {
        Show(FormatMessage(msg::SqlServerAccountFailed, e.text()));
        connection_.close();
        RemoveWhatWasMade(Engine::SqlServer, made);
        return false;
    }
    connection_.close();
    return true;
}

int DbManager::FinishCreation(Engine engine, const Made& made,
                              std::unique_ptr<ProgressDisplay> progress) {
    // The demonstration application runs on the still-open account connection, and its failure
    // undoes the creation like any other failure.
    if (demo_ && InstallDemoApplication(connection_) == 0) {
        progress.reset();
        connection_.close();
        RemoveWhatWasMade(engine, made);
        return 0;
    }
    progress.reset();
    connection_.close();
    return 1;
}

// A creation that failed after it made the account or the database takes them away again, so
// that nothing half-made stands in the way of the next try.
void DbManager::RemoveWhatWasMade(Engine engine, const Made& made) {
    if (!made.account && !made.database) {
        return;
    }
    // A fresh connection with the entered administrator values, because every caller has closed
    // connection_ before calling this.
    odbc::Connection admin;
    auto run = [&admin](const std::string& sql, const odbc::Params& params = {}) {
        try {
            admin.execute(sql, params);
        } catch (const DbError&) {
            // The failure that led here has been shown; this is only tidying up.
        }
    };
    try {
        // When the administrator cannot connect, nothing is tidied; the caller still returns
        // failure.
        admin.open(odbc::MakeConnectionString(dsn_, user_, password_));
    } catch (const DbError&) {
        return;
    }
    if (engine == Engine::Oracle) {
        // On Oracle only the account is made, and cascade removes the objects it owns along with
        // it.
        run("drop user " + account_.name + " cascade");
        return;
    }
    // The login is dropped before the database it defaults to.
    if (made.account) {
        run("EXEC sp_droplogin ?", {account_.name});
    }
    if (made.database) {
        run(std::string("drop database ") + SqlServerDatabase);
    }
}

}  // namespace vpx::setup
