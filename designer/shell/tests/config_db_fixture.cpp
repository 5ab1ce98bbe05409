/*
 * Sets up a configuration database for each engine under test; SetUp skips when the test database
 * server is not running. It then creates a private ODBC folder, a data source and, for the server
 * engines, the schema. The new data source section is appended to the private odbc.ini. Its name
 * and engine, and for servers a scratch account's name and password, are written to the registry
 * under the designer key. Access uses a fresh local database file through the SQLite3 driver,
 * while Oracle and SQL Server copy the test server's DSN section and point it at the scratch
 * account's database.
 */
#include "config_db_fixture.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "schema_statements.h"
#include "vpx/odbc/access_file.h"
#include "vpx/registry.h"
#include "vpx/shell/config_db.h"

namespace vpx::shell::testing {
namespace {

using odbc::Dialect;
using odbc::testing::TestDb;

Dialect DialectOf(const std::string& engine) {
    if (engine == EngineOracle) {
        return Dialect::Oracle;
    }
    // Any engine other than Oracle and SQL Server maps to Access.
    return engine == EngineSqlServer ? Dialect::SqlServer : Dialect::Access;
}

// The lines of one section of an odbc.ini, without its header.
std::string SectionOf(const std::string& iniPath, const std::string& name) {
    std::ifstream in(iniPath);
    std::string line, body;
    bool inside = false;
    while (std::getline(in, line)) {
        // A header line switches capture: lines are kept only after the named header and until the
        // next header. An absent section or an unreadable file gives an empty string.
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        if (inside) {
            body += line + "\n";
        }
    }
    return body;
}

void RunSchema(odbc::Connection& connection, const std::vector<std::string>& statements) {
    for (const std::string& statement : statements) {
        try {
            connection.execute(statement);
        } catch (const odbc::DbError& error) {
            // FAIL returns from RunSchema only, so the later statements are skipped. SetUp's
            // ASSERT_NO_FATAL_FAILURE around CreateSchema then stops the test.
            FAIL() << statement << ": " << error.text();
        }
    }
}

void WriteRegistry(const char* name, const std::string& value) {
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerRegistryKey, name, value),
              registry::Status::Ok);
}

}  // namespace

std::string EngineTestName(const ::testing::TestParamInfo<std::string>& info) {
    // The SQL Server engine gets the fixed name SqlServer, and other engine strings are used as
    // names as they are.
    return info.param == EngineSqlServer ? "SqlServer" : info.param;
}

void ConfigDbTest::SetUp() {
    ShellTest::SetUp();
    if (!TestDb::Available()) {
        GTEST_SKIP() << "the test database is not running (scripts/test starts it)";
    }
    odbcFolder_ = std::make_unique<odbc::testing::PrivateOdbcFolder>();
    ASSERT_NO_FATAL_FAILURE(CreateDataSource());
    ASSERT_NO_FATAL_FAILURE(CreateSchema());
}

void ConfigDbTest::TearDown() {
    // The base teardown runs first, then the scratch account is released, and the private ODBC
    // folder goes last.
    ShellTest::TearDown();
    account_.reset();
    odbcFolder_.reset();
}

void ConfigDbTest::CreateDataSource() {
    dsn_ = odbc::testing::UniqueName("shellcfg");
    std::ostringstream section;
    section << "\n[" << dsn_ << "]\n";
    if (engine() == EngineAccess) {
        std::string file = files.File("data.mdb");
        odbc::CreateAccessDatabase(file);
        section << "Driver=SQLite3\nDatabase=" << file << "\nFKSupport=1\nTimeout=10000\n";
    } else {
        account_ = std::make_unique<odbc::testing::ScratchAccount>("shell");
        std::string ini = odbcFolder_->path() + "/odbc.ini";
        // The server's section is read from the same private odbc.ini that the new section is
        // appended to below. DATABASE then points it at the scratch account.
        section << SectionOf(ini, TestDb::Dsn(DialectOf(engine())))
                << "DATABASE=" << account_->name() << "\n";
        WriteRegistry(AccountNameValue, account_->name());
        WriteRegistry(AccountPasswordValue, account_->password());
    }
    std::ofstream(odbcFolder_->path() + "/odbc.ini", std::ios::app) << section.str();
    WriteRegistry(UserDsnValue, dsn_);
    WriteRegistry(DatabaseServerValue, engine());
}

void ConfigDbTest::CreateSchema() {
    if (engine() == EngineAccess) {
        return;  // the server's database file holds the schema already
    }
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
        // Matching is done on the client by reading every row, so the result counts duplicate
        // names too.
        count += rows.textOrEmpty(0) == name ? 1 : 0;
    }
    return count;
}

long ConfigDbTest::CountDataSourceRows() const {
    odbc::Connection connection = Connect();
    odbc::ResultSet rows = connection.query("select count(*) from SMS_App_DataBase");
    rows.next();
    // A null count reads as -1.
    return static_cast<long>(rows.integer(0).value_or(-1));
}

}  // namespace vpx::shell::testing
