// A configuration database made by Schemion on the test engines, with the checks the tests
// make of it. Tests that make "VarunoPlexim" hold the server lock of that name (as the ODBC layer's
// tests do); accounts get names of their own, written into the account settings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "scripted_view.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"
#include "vpx/registry.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/db_registry.h"
#include "vpx/setup/rules.h"
#include "vpx/setup/schema_statements.h"

namespace vpx::setup::tests {

using odbc::testing::TestDb;

// Every engine but Oracle, Access included, maps to the SQL Server dialect.
inline odbc::Dialect DialectOf(Engine engine) {
    return engine == Engine::Oracle ? odbc::Dialect::Oracle : odbc::Dialect::SqlServer;
}

inline std::string EngineTestName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Oracle ? "Oracle" : "SqlServer";
}

// Each char goes through unsigned char, so bytes above 127 never reach tolower as negative values.
inline std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Each test runs once per engine. SetUp clears leftovers before the test and TearDown again after
// it, so an earlier failed run cannot leave an account or database in the way.
class SchemaDb : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (!TestDb::Available()) {
            GTEST_SKIP() << "the test database is not running (scripts/start-test-db)";
        }
        // Every SQL Server creation makes the one database "VarunoPlexim".
        if (GetParam() == Engine::SqlServer) {
            lock_.emplace("VarunoPlexim");
        }
        // The password gets its own unique suffix after "pw".
        account_ = {odbc::testing::UniqueName("acct"), "pw" + odbc::testing::UniqueName("p")};
        // The settings are written before the manager is made, so they already hold this account
        // when it reads them.
        WriteSetting(AccountNameValue, account_.name);
        WriteSetting(AccountPasswordValue, account_.password);
        // The fields are filled as an administrator would fill them: the engine's test data source
        // and its admin login.
        view_.fields = {TestDb::Dsn(DialectOf(GetParam())), TestDb::AdminUser(),
                        TestDb::AdminPassword(), false};
        manager_.emplace(view_);
        manager_->SetEngine(GetParam());
        RemoveLeftovers();
    }

    void TearDown() override {
        if (manager_) {
            // The manager's connection is closed before the drops, so no session of its own stays
            // open on what is dropped.
            manager_->connection().close();
            RemoveLeftovers();
        }
    }

    // A failed ASSERT returns only from this helper; the SetUp that called it goes on.
    static void WriteSetting(const char* name, const std::string& value) {
        ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerKey, name, value),
                  registry::Status::Ok);
    }

    odbc::Dialect dialect() const { return DialectOf(GetParam()); }
    std::string dsn() const { return view_.fields.dsn; }
    std::string engineName() const { return EngineName(GetParam()); }

    // The database that holds the schema: the account's own on Oracle.
    std::string schemaName() const {
        // On Oracle the tables live in a database named after the lowered account name; on SQL
        // Server they are always in varunoplexim.
        return GetParam() == Engine::Oracle ? Lower(account_.name) : "varunoplexim";
    }

    int Create() {
        return GetParam() == Engine::Oracle ? manager_->CreateOracleSchema()
                                            : manager_->CreateSqlServerSchema();
    }

    int Drop() {
        // The drop expects the fields to be taken and the administrator connection to be open, in
        // that order.
        manager_->TakeFields();
        manager_->OpenAsAdministrator();
        return GetParam() == Engine::Oracle ? manager_->DropOracleSchema()
                                            : manager_->DropSqlServerSchema();
    }

    odbc::Connection Admin() const {
        odbc::Connection admin;
        admin.open(TestDb::AdminConnectionString(dialect()));
        return admin;
    }

    // Connects as the account exactly as the settings name it, as the other programs do.
    std::optional<odbc::Connection> AsAccount() const {
        odbc::Connection connection;
        try {
            connection.open(odbc::MakeConnectionString(dsn(), account_.name, account_.password));
        } catch (const odbc::DbError&) {
            return std::nullopt;
        }
        return connection;
    }

    // Logging in is not enough on its own; the account must also be able to read sms_application.
    bool CanLogIn() const {
        auto connection = AsAccount();
        if (!connection) {
            return false;
        }
        try {
            connection->query("select * from sms_application").close();
            return true;
        } catch (const odbc::DbError&) {
            return false;
        }
    }

    // Both sides are lowered, so the account is found whatever case it was stored in. A null count
    // reads as 0.
    bool AccountExists() const {
        odbc::Connection admin = Admin();
        auto rows = admin.query("SELECT COUNT(*) FROM mysql.user WHERE LOWER(User) = ?",
                                {Lower(account_.name)}, odbc::Rewrite::AsWritten);
        rows.next();
        return rows.integer(0).value_or(0) > 0;
    }

    std::vector<std::string> Tables() const {
        odbc::Connection admin = Admin();
        auto rows = admin.query(
            "SELECT LOWER(table_name) FROM information_schema.tables WHERE table_schema = ? "
            "AND table_type = 'BASE TABLE'",
            {schemaName()}, odbc::Rewrite::AsWritten);
        // The names are sorted so the list can be compared with ConfigurationTableNames.
        std::vector<std::string> names;
        while (rows.next()) {
            names.push_back(rows.textOrEmpty(0));
        }
        std::ranges::sort(names);
        return names;
    }

    static std::vector<std::string> ConfigurationTableNames() {
        std::vector<std::string> names;
        for (const std::string& table : ConfigurationTables()) {
            names.push_back(Lower(table));
        }
        std::ranges::sort(names);
        return names;
    }

    long Count(odbc::Connection& connection, const std::string& table) const {
        auto rows = connection.query("select count(*) from " + table);
        rows.next();
        // A null count gives -1, which never equals a real count.
        return static_cast<long>(rows.integer(0).value_or(-1));
    }

    // Takes away what a test may have left: the account (with its schema) or the login and
    // the database.
    void RemoveLeftovers() {
        odbc::Connection admin = Admin();
        // Each statement's DbError is swallowed, so every drop is still tried when an earlier one
        // fails or the object is already gone.
        auto tryRun = [&admin](const std::string& sql, const odbc::Params& params = {}) {
            try {
                admin.execute(sql, params, odbc::Rewrite::AsWritten);
            } catch (const odbc::DbError&) {
            }
        };
        // Both the name as written and its upper-cased form are dropped.
        for (const std::string& name : {account_.name, Upper(account_.name)}) {
            tryRun("DROP USER IF EXISTS '" + name + "'@'%'");
            tryRun("DELETE FROM vpx_bridge.logins WHERE login = ?", {Upper(name)});
        }
        tryRun("DROP DATABASE IF EXISTS `" + Lower(account_.name) + "`");
        if (GetParam() == Engine::SqlServer) {
            // The shared SQL Server database is dropped only when SetUp has taken the server lock
            // for it.
            tryRun("DROP DATABASE IF EXISTS VarunoPlexim");
        }
    }

    static std::string Upper(std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
        return text;
    }

    vpx::registry::testing::ScopedRegistryFolder registry_;
    std::optional<odbc::testing::ServerLock> lock_;
    std::optional<odbc::testing::ServerLock> accountLock_;
    Account account_;
    ScriptedView view_;
    std::optional<DbManager> manager_;
};

}  // namespace vpx::setup::tests
