/*
 * Prepares each parameterized AppDbTest against a real engine. A process-wide DataSources object
 * appends the test data sources to an odbc.ini in a private ODBC folder once, on first use. Each
 * SetUp then resets the chosen engine's storage and records its data source name and scratch
 * account both in the module's globals and as the designer's registry values. It then creates and
 * fills ITEMS and APP_USER. Connect and Scalar let a test inspect the database, and PrepareRun
 * fills the module's run state. The EndsWithin helpers time a call against a limit taken from the
 * data source and keep took and limit for TookText.
 */
#include "app_db_fixture.h"

#include <fstream>
#include <sstream>

#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"
#include "vpx/querybox/run_state.h"
#include "vpx/registry.h"
#include "vpx/shared/config_registry.h"

namespace vpx::querybox::testing {
namespace {

using odbc::Dialect;
using odbc::testing::TestDb;

// The data sources of this process: "qb_access" (a SQLite file), "qb_sqlserver" and "qb_oracle"
// (a scratch account's own database, through each mode's data source).
class DataSources {
  public:
    // The function-local static is built on the first call only, so the odbc.ini sections are
    // written once and the folder and scratch account are kept for the rest of the process.
    static DataSources& Get() {
        static DataSources sources;
        return sources;
    }

    // Access is reset by deleting its SQLite file. Both server engines share the one scratch
    // database, which is dropped and recreated through the SQL Server-mode admin connection, so
    // each test starts with no tables. The returned name is what SetUp stores in QueryAppDsn.
    std::string Reset(Engine engine) {
        if (engine == Engine::Access) {
            std::remove(accessFile_.c_str());
            return "qb_access";
        }
        odbc::Connection admin;
        admin.open(TestDb::AdminConnectionString(Dialect::SqlServer));
        admin.execute("DROP DATABASE IF EXISTS `" + account_.name() + "`", {},
                      odbc::Rewrite::AsWritten);
        admin.execute("CREATE DATABASE `" + account_.name() + "`", {}, odbc::Rewrite::AsWritten);
        return engine == Engine::Oracle ? "qb_oracle" : "qb_sqlserver";
    }

    const odbc::testing::ScratchAccount& account() const { return account_; }

    // The Timeout the data source `dsn` was given (DefaultAnswerWait where it has none).
    std::chrono::milliseconds Timeout(const std::string& dsn) const {
        if (dsn == "qb_access") {
            return kAccessTimeout;
        }
        // Names other than the three written here with a Timeout, AccessWithoutTimeoutDsn and
        // AccessWithTimeoutZeroDsn among them, get odbc::DefaultAnswerWait.
        return dsn == "qb_sqlserver" || dsn == "qb_oracle" ? kServerTimeout
                                                           : odbc::DefaultAnswerWait;
    }

  private:
    // These must match the Timeout= values written into odbc.ini below, because Timeout() reports
    // them without reading the file.
    static constexpr std::chrono::milliseconds kServerTimeout{4000};
    static constexpr std::chrono::milliseconds kAccessTimeout{10000};

    // folder_ is declared before accessFile_, so the folder's path already exists when accessFile_
    // is built from it here.
    DataSources() : account_("qbox"), accessFile_(folder_.path() + "/app.db") {
        const std::string ini = folder_.path() + "/odbc.ini";
        std::ostringstream sections;
        // Both server sections add the same DATABASE, the scratch account's name, to their
        // dialect's test settings, so one drop and create in Reset serves either mode.
        for (const auto& [name, dialect] : {std::pair{"qb_sqlserver", Dialect::SqlServer},
                                            std::pair{"qb_oracle", Dialect::Oracle}}) {
            // A Timeout of a few seconds: how long a test run waits for a server that stopped.
            sections << "\n[" << name << "]\n"
                     << odbc::testing::OdbcIniSection(ini, TestDb::Dsn(dialect))
                     << "DATABASE=" << account_.name() << "\nTimeout=" << kServerTimeout.count()
                     << "\n";
        }
        // The file of "qb_access" also through data sources that give no Timeout, as a user
        // writes one, and a Timeout of 0.
        const std::string access = "Driver=SQLite3\nDatabase=" + accessFile_ + "\n";
        sections << "\n[qb_access]\n"
                 << access << "Timeout=" << kAccessTimeout.count() << "\n"
                 << "\n[" << AccessWithoutTimeoutDsn << "]\n"
                 << access << "\n[" << AccessWithTimeoutZeroDsn << "]\n"
                 << access << "Timeout=0\n";
        // Append mode keeps any sections already in the file. The temporary stream flushes and
        // closes at the end of the statement, before any connection reads it.
        std::ofstream(ini, std::ios::app) << sections.str();
    }

    odbc::testing::PrivateOdbcFolder folder_;
    odbc::testing::ScratchAccount account_;
    std::string accessFile_;
};

// ASSERT_EQ on failure returns only from this helper, as gtest fatal assertions do, so the calling
// SetUp goes on unless it checks for a failure itself.
void WriteSetting(const char* name, const std::string& value) {
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, config::DesignerKey, name, value),
              registry::Status::Ok);
}

}  // namespace

// Any value the switch does not match, Oracle included, reaches the final return, so every path
// yields a name.
std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    switch (info.param) {
        case Engine::Access:
            return "Access";
        case Engine::SqlServer:
            return "SqlServer";
        case Engine::Oracle:
            break;
    }
    return "Oracle";
}

void AppDbTest::SetUp() {
    ResetModuleState();
    // GTEST_SKIP returns from SetUp, so nothing below runs and the test body is skipped.
    if (!TestDb::Available()) {
        GTEST_SKIP() << "the test database is not running (scripts/test starts it)";
    }
    DataSources& sources = DataSources::Get();
    // The same DSN, user and password go into the module globals and the registry, so code reading
    // either finds the same data source.
    QueryAppDsn = sources.Reset(GetParam());
    QueryAppUser = sources.account().name();
    QueryAppPassword = sources.account().password();
    WriteSetting(config::UserDsnValue, QueryAppDsn);
    WriteSetting(config::AccountNameValue, QueryAppUser);
    WriteSetting(config::AccountPasswordValue, QueryAppPassword);

    // Reset left the database empty, so these CREATE TABLE statements do not collide with an
    // earlier test. ITEMS row 2 has a NULL NOTE and an ampersand in its NAME.
    odbc::Connection db = Connect();
    for (const char* sql : {
             "CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(40), PRICE INTEGER, NOTE VARCHAR(40))",
             "INSERT INTO ITEMS VALUES (1, 'Tea', 3, 'hot')",
             "INSERT INTO ITEMS VALUES (2, 'Fish & Chips', 9, NULL)",
             "INSERT INTO ITEMS VALUES (3, 'Cake', 4, 'sweet')",
             "CREATE TABLE APP_USER (APP_USER_MOBILE_NO VARCHAR(20), APP_USER_FIRST_NAME "
             "VARCHAR(40), APP_USER_SUR_NAME VARCHAR(40))",
             "INSERT INTO APP_USER VALUES ('0123', 'Ada', 'Lovelace')",
         }) {
        db.execute(sql, {}, odbc::Rewrite::AsWritten);
    }
}

// Module state is cleared again so this engine's settings do not reach the next test.
void AppDbTest::TearDown() {
    ResetModuleState();
}

// Each call opens a new connection that the caller owns.
odbc::Connection AppDbTest::Connect() const {
    odbc::Connection db;
    db.open(AppConnectionString());
    return db;
}

// Only column 0 of the first row is read. A query with no rows returns the marker "(no row)",
// which keeps it apart from a NULL that reads as "".
std::string AppDbTest::Scalar(const std::string& sql) const {
    odbc::Connection db = Connect();
    odbc::ResultSet rows = db.query(sql, {}, odbc::Rewrite::AsWritten);
    return rows.next() ? rows.textOrEmpty(0) : "(no row)";
}

// The one statement fills the working, typed and executed query alike, as if it had been typed and
// run unchanged.
void AppDbTest::PrepareRun(const std::string& statement, const std::string& resultMessage,
                           const std::string& navMsg) {
    RunState& run = QueryRunState;
    run.WorkingQuery = statement;
    run.TypedQuery = statement;
    run.ExecutedQuery = statement;
    run.RunResFormat = resultMessage;
    run.RunNavMsg = navMsg;
    run.VariablesReady = 1;
}

// limit is stored before the call, so TookText can report it even when the call does not end. took
// is written only after call returns, so it keeps its earlier value otherwise.
bool AppDbTest::EndsWithin(std::chrono::milliseconds within, const std::function<void()>& call,
                           const std::function<void()>& release) {
    limit = within;
    const auto timed = [&] {
        const auto start = std::chrono::steady_clock::now();
        call();
        took = std::chrono::steady_clock::now() - start;
    };
    return odbc::testing::EndsWithin(within, timed, release);
}

bool AppDbTest::EndsWithinTheTimeout(const std::function<void()>& call,
                                     const std::function<void()>& release) {
    // One second of slack goes on top of the Timeout. For example, qb_sqlserver gives 4000 ms + 1
    // s = 5 s, and qb_access gives 11 s.
    return EndsWithin(DataSources::Get().Timeout(QueryAppDsn) + std::chrono::seconds(1), call,
                      release);
}

bool AppDbTest::EndsWithinTheWait(const std::function<void()>& call,
                                  const std::function<void()>& release) {
    // This uses the driver's answer wait for QueryAppDsn rather than the Timeout that DataSources
    // records.
    return EndsWithin(odbc::DataSourceAnswerWait(QueryAppDsn) + std::chrono::seconds(1), call,
                      release);
}

// took is already in seconds; limit is converted from milliseconds, so a 5000 ms limit prints as
// "5.000000 s".
std::string AppDbTest::TookText() const {
    return "took " + std::to_string(took.count()) + " s of at most " +
           std::to_string(std::chrono::duration<double>(limit).count()) + " s";
}

}  // namespace vpx::querybox::testing
