/*
 * Points the designer at a scratch configuration database for each engine under test. DataSources
 * is built once per process: it appends data-source sections to a private odbc.ini, including one
 * for a host that cannot be reached, and Reset empties the engine's database before each test.
 * ConfigDbTest::SetUp writes the registry values the designer reads, namely the data source, the
 * engine and, for server engines, the account, and then creates the schema. The helpers connect
 * through ConfigConnectionString, count rows and restart Oracle sequences, and RegisterApplication
 * drives the real registration path.
 */
#include "config_db_fixture.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "schema_statements.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/registration.h"
#include "vpx/odbc/access_file.h"
#include "vpx/registry.h"

namespace vpx::document::testing {
namespace {

using odbc::Dialect;
using odbc::testing::TestDb;

void RunSchema(odbc::Connection& connection, const std::vector<std::string>& statements) {
    for (const std::string& statement : statements) {
        try {
            connection.execute(statement);
        } catch (const odbc::DbError& error) {
            // FAIL() returns from this helper, so the remaining statements are not run; the caller
            // wraps CreateSchema in ASSERT_NO_FATAL_FAILURE so the failure stops SetUp.
            FAIL() << statement << ": " << error.text();
        }
    }
}

void WriteRegistry(const char* name, const std::string& value) {
    // A failed write records a fatal failure but returns from this helper only.
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerRegistryKey, name, value),
              registry::Status::Ok);
}

// The data sources of this process, one per engine.
class DataSources {
  public:
    static DataSources& Get() {
        // Built on first use, so the odbc.ini sections are written once per process.
        static DataSources sources;  // dropped with the process's end
        return sources;
    }

    // Empties the engine's database (a new file for Access) and returns its data source.
    std::string Reset(const std::string& engine) {
        // Access gets a new database file on every reset; the server engines have the database
        // named after their account dropped and created again.
        if (engine == EngineAccess) {
            odbc::CreateAccessDatabase(accessFile_);
            return "shell_access";
        }
        const odbc::testing::ScratchAccount& account = Account(engine);
        odbc::Connection admin;
        admin.open(TestDb::AdminConnectionString(Dialect::SqlServer));
        // Rewrite::AsWritten sends the statement without any rewriting.
        admin.execute("DROP DATABASE IF EXISTS `" + account.name() + "`", {},
                      odbc::Rewrite::AsWritten);
        admin.execute("CREATE DATABASE `" + account.name() + "`", {}, odbc::Rewrite::AsWritten);
        // The returned name matches a section header written by the constructor.
        return engine == EngineOracle ? "shell_oracle" : "shell_sqlserver";
    }

    const odbc::testing::ScratchAccount& Account(const std::string& engine) const {
        // Every engine other than Oracle maps to the SQL Server account.
        return engine == EngineOracle ? oracle_ : sqlServer_;
    }

  private:
    // folder_ is declared, and so initialised, before accessFile_, which is built from its path.
    DataSources()
        : folder_(),
          oracle_("shello"),
          sqlServer_("shells"),
          accessFile_(folder_.path() + "/data.mdb") {
        std::string ini = folder_.path() + "/odbc.ini";
        std::ostringstream sections;
        sections << "\n[shell_oracle]\n"
                 << odbc::testing::OdbcIniSection(ini, TestDb::Dsn(Dialect::Oracle))
                 << "DATABASE=" << oracle_.name() << "\n\n[shell_sqlserver]\n"
                 << odbc::testing::OdbcIniSection(ini, TestDb::Dsn(Dialect::SqlServer))
                 << "DATABASE=" << sqlServer_.name() << "\n\n[shell_access]\nDriver=SQLite3\n"
                 << "Database=" << accessFile_ << "\nFKSupport=1\nTimeout=10000\n"
                 << "\n[" << UnreachableOracleDsn
                 << "]\nDriver=MariaDB\nSERVER=vpx-no-such-host.invalid\nPORT=3306\n"
                 << "INITSTMT=SET SESSION sql_mode='ORACLE'\n";
        // The temporary stream appends, then flushes and closes at the end of the statement.
        std::ofstream(ini, std::ios::app) << sections.str();
    }

    odbc::testing::PrivateOdbcFolder folder_;
    odbc::testing::ScratchAccount oracle_;
    odbc::testing::ScratchAccount sqlServer_;
    std::string accessFile_;
};

}  // namespace

bool RegisterApplication(const std::string& name, const std::string& keyword) {
    CStatewrightDoc doc;
    // Sets the globals that RegisterApplicationInDb reads. The data source is named after the
    // application, so ExpectOwnDataSources can pair each application with its row.
    CurrentAppName = name;
    CurrentAppKeyword = keyword;
    AppDbDsn = name;
    return RegisterApplicationInDb(doc, GetConfigDsn());
}

std::string EngineTestName(const ::testing::TestParamInfo<std::string>& info) {
    // Other engine names serve as test names unchanged.
    return info.param == EngineSqlServer ? "SqlServer" : info.param;
}

void ConfigDbTest::SetUp() {
    ShellTest::SetUp();
    if (!TestDb::Available()) {
        GTEST_SKIP() << "the test database is not running (scripts/test starts it)";
    }
    DataSources& sources = DataSources::Get();
    // The data source, engine and account are written before CreateSchema, which connects using
    // them.
    WriteRegistry(UserDsnValue, sources.Reset(engine()));
    WriteRegistry(DatabaseServerValue, engine());
    if (engine() != EngineAccess) {
        WriteRegistry(AccountNameValue, sources.Account(engine()).name());
        WriteRegistry(AccountPasswordValue, sources.Account(engine()).password());
    }
    ASSERT_NO_FATAL_FAILURE(CreateSchema());
}

void ConfigDbTest::TearDown() {
    ShellTest::TearDown();
}

void ConfigDbTest::CreateSchema() {
    if (engine() == EngineAccess) {
        return;  // the server's database file holds the schema already
    }
    // Oracle gets its own schema statements, and SQL Server gets the other set.
    odbc::Connection connection = Connect();
    if (engine() == EngineOracle) {
        RunSchema(connection, odbc::test::OracleSchema());
    } else {
        RunSchema(connection, odbc::test::SqlServerSchema());
    }
}

odbc::Connection ConfigDbTest::Connect() const {
    odbc::Connection connection;
    connection.open(ConfigConnectionString());
    return connection;
}

long ConfigDbTest::CountApplications(const std::string& name) const {
    odbc::Connection connection = Connect();
    odbc::ResultSet rows = connection.query("select App_name from SMS_Application");
    long count = 0;
    while (rows.next()) {
        // Compared in code, so the count is exact whatever letter-case rules the engine applies.
        count += rows.textOrEmpty(0) == name ? 1 : 0;
    }
    return count;
}

long ConfigDbTest::CountDataSourceRows() const {
    odbc::Connection connection = Connect();
    odbc::ResultSet rows = connection.query("select count(*) from SMS_App_DataBase");
    rows.next();
    // Yields -1 when the count cannot be read, so no expected count can match it.
    return static_cast<long>(rows.integer(0).value_or(-1));
}

void ConfigDbTest::KeysFollow(std::int64_t key) const {
    if (engine() != EngineOracle) {
        return;  // identity columns go on after the largest key by themselves
    }
    odbc::Connection connection = Connect();
    // Both sequences restart at key+1, so the next inserted rows draw key+1.
    for (const char* sequence : {"Seq_app_id", "Seq_db_id"}) {
        connection.execute(std::string("alter sequence ") + sequence + " restart with " +
                           std::to_string(key + 1));
    }
}

}  // namespace vpx::document::testing
