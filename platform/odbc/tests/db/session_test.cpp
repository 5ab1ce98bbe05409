// What opening a connection prepares in its session, and statements that the bridge runs as
// several steps: a session that could not be prepared is never handed out, and a statement of
// several steps is all or nothing whether it is executed or queried.
#include <gtest/gtest.h>

#include "engine_param.h"
#include "scratch_connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/fault.h"

namespace vpx::odbc::test {
namespace {

using testing::TestDb;

// On "Oracle" the account's own database is made current; on "Access" foreign keys are turned
// on. Every statement of opening that fails fails the open with the driver's text.
class SessionPreparationTest : public ::testing::TestWithParam<Dialect> {};

TEST_P(SessionPreparationTest, EveryFailedStatementOfOpeningFailsTheOpen) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    ScratchDatabase scratch(GetParam());
    fault::Scope faults;
    fault::FailAt(0, "SQLExecDirect");
    Connection probe;
    probe.open(scratch.connectionString());
    probe.close();
    const long statements = fault::CallCount();
    ASSERT_GE(statements, 1) << "opening runs the statements that prepare the session";
    for (long n = 1; n <= statements; ++n) {
        fault::FailAt(n, "SQLExecDirect");
        Connection connection;
        try {
            connection.open(scratch.connectionString());
            ADD_FAILURE() << "opened although statement " << n << " of " << statements << " failed";
        } catch (const DbError& error) {
            EXPECT_EQ(error.text(), "Injected failure in SQLExecDirect") << "statement " << n;
        }
        EXPECT_FALSE(connection.isOpen()) << "statement " << n;
        fault::Clear();
    }
}

TEST_P(SessionPreparationTest, APreparedSessionHasWhatOpeningAskedFor) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    ScratchDatabase scratch(GetParam());
    Connection connection = scratch.Connect();
    if (GetParam() == Dialect::Access) {
        ResultSet pragma = connection.query("PRAGMA foreign_keys", {}, Rewrite::AsWritten);
        ASSERT_TRUE(pragma.next());
        EXPECT_EQ(pragma.textOrEmpty(0), "1");
    } else {
        ResultSet current = connection.query("SELECT DATABASE()", {}, Rewrite::AsWritten);
        ASSERT_TRUE(current.next());
        EXPECT_EQ(current.textOrEmpty(0), scratch.accountName());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SessionPreparationTest,
                         ::testing::Values(Dialect::Oracle, Dialect::Access), EngineTestName);

// An "Oracle" login without a database of its own (an administrator) gets a session with no
// current database, where the engine refuses unqualified names itself; a data source that names
// another database would leave the session there, in another account's tables, so the open fails.
TEST(OracleSessionTest, ALoginWithoutItsOwnDatabaseIsNeverLeftInAnotherOne) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    Connection plain;
    plain.open(TestDb::AdminConnectionString(Dialect::Oracle));
    ResultSet current = plain.query("SELECT DATABASE()", {}, Rewrite::AsWritten);
    ASSERT_TRUE(current.next());
    EXPECT_FALSE(current.text(0).has_value()) << *current.text(0);

    Connection elsewhere;
    try {
        elsewhere.open(TestDb::AdminConnectionString(Dialect::Oracle) + ";DATABASE=vpx_bridge");
        FAIL() << "the session was left in another account's database";
    } catch (const DbError& error) {
        EXPECT_NE(error.driverText().find("Unknown database"), std::string::npos)
            << error.driverText();
    }
    EXPECT_FALSE(elsewhere.isOpen());
}

// An account statement runs as several steps on MariaDB; when a later step fails, the earlier
// ones are taken back, by query as by execute.
class MultiStepStatementTest : public ::testing::TestWithParam<bool> {};

TEST_P(MultiStepStatementTest, AFailedLaterStepTakesBackTheEarlierOnes) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    const bool byQuery = GetParam();
    const std::string name = testing::UniqueName("step");
    Connection admin;
    admin.open(TestDb::AdminConnectionString(Dialect::Oracle));
    const auto accounts = [&] {
        ResultSet count = admin.query("SELECT COUNT(*) FROM mysql.user WHERE User = ?", {name},
                                      Rewrite::AsWritten);
        return count.next() ? count.textOrEmpty(0) : "";
    };
    {
        fault::Scope faults;
        fault::FailAt(2, "SQLExecDirect");  // the second step: the account's database
        const std::string sql = "create user \"" + name + "\" identified by \"pw\"";
        EXPECT_THROW(
            byQuery ? static_cast<void>(admin.query(sql)) : static_cast<void>(admin.execute(sql)),
            DbError);
        EXPECT_TRUE(fault::Fired());
    }
    EXPECT_EQ(accounts(), "0") << "the account of the first step was left behind";
    admin.execute("DROP USER IF EXISTS '" + name + "'@'%'", {}, Rewrite::AsWritten);
}

INSTANTIATE_TEST_SUITE_P(ExecuteAndQuery, MultiStepStatementTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Query" : "Execute"; });

}  // namespace
}  // namespace vpx::odbc::test
