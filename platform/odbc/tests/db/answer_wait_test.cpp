// Waiting for an engine that stops answering: a connection opened with a wait gives up on the
// login and on each statement when the wait runs out, with the driver's text, instead of waiting
// for good. The server is stopped (SIGSTOP) for these tests, so they run alone.
#include <gtest/gtest.h>

#include "engine_param.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"

namespace vpx::odbc::test {
namespace {

using namespace std::chrono_literals;
using testing::StoppedServer;
using testing::TestDb;

TEST(AnswerWaitTest, TheDataSourcesTimeoutIsTheWait) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    struct Case {
        const char* what;
        std::string dsn;
        std::chrono::seconds wait;
    };
    const Case cases[] = {
        {"a Timeout of 10000 milliseconds, and room for a server's cancel",
         TestDb::Dsn(Dialect::Access), 11s},
        {"no Timeout", TestDb::Dsn(Dialect::Oracle), DefaultAnswerWait},
        {"no such data source", "qb_no_such_source", DefaultAnswerWait},
        {"no data source", "", DefaultAnswerWait},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataSourceAnswerWait(c.dsn), c.wait) << c.what;
    }
}

constexpr std::chrono::seconds kWait{2};

// Runs `call` with the server stopped; it must fail with the driver's text within the wait and
// a second, and the programs must read it as the failed connection that the engine the data
// source stands for reports (a server that does not answer is no statement that ran out of time).
void ExpectGivesUpInTime(StoppedServer& stopped, Dialect dialect, const std::function<void()>& call,
                         const char* what) {
    std::string text;
    std::string shown;
    const bool ended = testing::EndsWithin(
        kWait + 1s,
        [&] {
            try {
                call();
            } catch (const DbError& error) {
                text = error.driverText().empty() ? error.text() : error.driverText();
                shown = error.text();
            }
        },
        [&] { stopped.Resume(); });
    EXPECT_TRUE(ended) << what << " was still waiting after " << (kWait + 1s).count() << " s";
    EXPECT_NE(text.find("Lost connection"), std::string::npos) << what << " gave: " << text;
    const char* failedConnection =
        dialect == Dialect::Oracle ? "ORA-12545" : "SQL Server does not exist or access denied.";
    EXPECT_NE(shown.find(failedConnection), std::string::npos) << what << " showed: " << shown;
}

class StoppedServerTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override { ASSERT_TRUE(TestDb::Available()) << "use scripts/test"; }
};

TEST_P(StoppedServerTest, TheLoginGivesUpWhenTheWaitRunsOut) {
    Connection connection;
    StoppedServer stopped;
    ExpectGivesUpInTime(
        stopped, GetParam(),
        [&] { connection.open(TestDb::AdminConnectionString(GetParam()), kWait); }, "the login");
    EXPECT_FALSE(connection.isOpen());
}

TEST_P(StoppedServerTest, EachStatementGivesUpWhenTheWaitRunsOut) {
    const std::string table = testing::UniqueName("wait");
    Connection admin;
    admin.open(TestDb::AdminConnectionString(GetParam()), kWait);
    admin.execute("CREATE TABLE vpx_bridge." + table + " (A INT)", {}, Rewrite::AsWritten);
    struct Case {
        const char* what;
        std::function<void(Connection&)> call;
    };
    const Case cases[] = {
        {"a query", [](Connection& c) { c.query("SELECT 1", {}, Rewrite::AsWritten); }},
        {"a statement",
         [&table](Connection& c) {
             c.execute("INSERT INTO vpx_bridge." + table + " VALUES (1)", {}, Rewrite::AsWritten);
         }},
    };
    for (const Case& c : cases) {
        Connection connection;
        connection.open(TestDb::AdminConnectionString(GetParam()), kWait);
        StoppedServer stopped;
        ExpectGivesUpInTime(
            stopped, GetParam(), [&] { c.call(connection); }, c.what);
    }
    // The server answers again once it goes on.
    Connection after;
    after.open(TestDb::AdminConnectionString(GetParam()), kWait);
    after.execute("DROP TABLE vpx_bridge." + table, {}, Rewrite::AsWritten);
}

INSTANTIATE_TEST_SUITE_P(MariaDbEngines, StoppedServerTest,
                         ::testing::Values(Dialect::Oracle, Dialect::SqlServer), EngineTestName);

}  // namespace
}  // namespace vpx::odbc::test
