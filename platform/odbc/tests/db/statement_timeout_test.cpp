// A statement that waits for another connection's lock on a live MariaDB server, on a
// connection that stops waiting for its engine after a while (a wait given to open, or the
// driver's own read timeout): the statement ends within that wait and the error is the one the
// engine the data source stands for gives a statement cancelled by its timeout, not a failed
// connection; the connection stays usable. A server that stops answering keeps the failed
// connection's text (answer_wait_test.cpp). A data source's Timeout is the limit of a statement on
// a connection opened with the data source's answer wait, and only on such a connection.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "engine_param.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"

namespace vpx::odbc::test {
namespace {

using namespace std::chrono_literals;
using testing::TestDb;

constexpr std::chrono::seconds kWait{2};

std::string TimeoutText(Dialect dialect) {
    return dialect == Dialect::Oracle ? "ORA-01013: user requested cancel of current operation"
                                      : "Query timeout expired";
}

class StatementTimeoutTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
        table_ = "vpx_bridge." + testing::UniqueName("held");
        Connection admin;
        admin.open(TestDb::AdminConnectionString(GetParam()));
        admin.execute("CREATE TABLE " + table_ + " (A INT PRIMARY KEY, B INT)", {},
                      Rewrite::AsWritten);
        admin.execute("INSERT INTO " + table_ + " VALUES (1, 1)", {}, Rewrite::AsWritten);
    }
    void TearDown() override {
        if (table_.empty()) {
            return;
        }
        Connection admin;
        admin.open(TestDb::AdminConnectionString(GetParam()));
        admin.execute("DROP TABLE IF EXISTS " + table_, {}, Rewrite::AsWritten);
    }

    std::string table_;
};

TEST_P(StatementTimeoutTest, AStatementWaitingForALockEndsWithTheEnginesTimeoutText) {
    const std::string login = TestDb::AdminConnectionString(GetParam());
    struct Hold {
        const char* what;
        std::function<void(Connection&)> take;
    };
    const Hold holds[] = {
        {"the table locked",
         [&](Connection& c) {
             c.execute("LOCK TABLES " + table_ + " WRITE", {}, Rewrite::AsWritten);
         }},
        {"an uncommitted row change",
         [&](Connection& c) {
             c.beginTrans();
             c.execute("UPDATE " + table_ + " SET B = 2 WHERE A = 1", {}, Rewrite::AsWritten);
         }},
    };
    struct Opening {
        const char* what;
        std::function<void(Connection&)> open;
    };
    const Opening openings[] = {
        {"a wait given to open", [&](Connection& c) { c.open(login, kWait); }},
        {"the driver's own read timeout",
         [&](Connection& c) { c.open(login + ";READ_TIMEOUT=" + std::to_string(kWait.count())); }},
    };
    for (const Hold& hold : holds) {
        for (const Opening& opening : openings) {
            SCOPED_TRACE(std::string(hold.what) + ", " + opening.what);
            Connection holder;
            holder.open(login);
            hold.take(holder);
            Connection waiting;
            opening.open(waiting);
            std::optional<DbError> failure;
            const auto start = std::chrono::steady_clock::now();
            try {
                waiting.execute("UPDATE " + table_ + " SET B = 3 WHERE A = 1", {},
                                Rewrite::AsWritten);
            } catch (const DbError& error) {
                failure = error;
            }
            const auto took = std::chrono::steady_clock::now() - start;
            holder.close();
            ASSERT_TRUE(failure.has_value()) << "the statement did not wait";
            EXPECT_EQ(failure->text(), TimeoutText(GetParam())) << failure->driverText();
            EXPECT_EQ(failure->sqlState(), "HYT00");
            EXPECT_LE(took, kWait + 1s) << std::chrono::duration<double>(took).count() << " s";
            EXPECT_NO_THROW(waiting.query("SELECT 1", {}, Rewrite::AsWritten))
                << "the connection stays usable";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MariaDbEngines, StatementTimeoutTest,
                         ::testing::Values(Dialect::Oracle, Dialect::SqlServer), EngineTestName);

constexpr const char* kTimedSource = "vpx_timeout_1000";
constexpr const char* kReadTimedSource = "vpx_read_timeout_1000";
constexpr long kTimeoutMs = 1000;

// Data sources of the mode's own with a Timeout of one second, one of them with the driver's
// read timeout (READ_TIMEOUT) of two seconds too, in an ODBC folder of the test's own.
class DataSourceTimeoutTest : public StatementTimeoutTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
        if (!testing::PrivateOdbcFolder::Possible()) {
            GTEST_SKIP() << "needs a process of its own, as ctest gives each test";
        }
        folder_ = std::make_unique<testing::PrivateOdbcFolder>();
        const std::string ini = folder_->path() + "/odbc.ini";
        const std::string section = testing::OdbcIniSection(ini, TestDb::Dsn(GetParam()));
        std::ofstream(ini, std::ios::app)
            << "\n[" << kTimedSource << "]\n"
            << section << "Timeout=" << kTimeoutMs << "\n"
            << "\n[" << kReadTimedSource << "]\n"
            << section << "READ_TIMEOUT=2\nTimeout=" << kTimeoutMs << "\n";
        StatementTimeoutTest::SetUp();
    }

    static std::string Login(const char* dsn) {
        return MakeConnectionString(dsn, TestDb::AdminUser(), TestDb::AdminPassword());
    }

    std::unique_ptr<testing::PrivateOdbcFolder> folder_;
};

// The outcome of one statement: its error (none when it succeeded) and how long it took.
struct Outcome {
    std::optional<DbError> failure;
    std::chrono::duration<double> took{};
};

Outcome Timed(Connection& connection, const std::string& sql) {
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    try {
        connection.execute(sql, {}, Rewrite::AsWritten);
    } catch (const DbError& error) {
        outcome.failure = error;
    }
    outcome.took = std::chrono::steady_clock::now() - start;
    return outcome;
}

// A connection opened as a test run opens it (the data source's answer wait): a statement that
// ends within the Timeout succeeds, one that runs longer or waits for another connection's lock
// is cancelled at the Timeout with the engine's timeout text.
TEST_P(DataSourceTimeoutTest, AStatementHasTheWholeTimeoutAndNoMore) {
    struct Case {
        const char* what;
        std::string sql;
        bool endsInTime;
    };
    const Case cases[] = {
        {"a statement of 0.8 s", "SELECT SLEEP(0.8)", true},
        {"a statement of 1.5 s", "SELECT SLEEP(1.5)", false},
        {"a statement waiting for a lock", "UPDATE " + table_ + " SET B = 3 WHERE A = 1", false},
    };
    Connection holder;
    holder.open(TestDb::AdminConnectionString(GetParam()));
    holder.beginTrans();
    holder.execute("UPDATE " + table_ + " SET B = 2 WHERE A = 1", {}, Rewrite::AsWritten);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connection run;
        run.open(Login(kTimedSource), DataSourceAnswerWait(kTimedSource));
        const Outcome outcome = Timed(run, c.sql);
        if (c.endsInTime) {
            EXPECT_FALSE(outcome.failure.has_value()) << outcome.failure->driverText();
            continue;
        }
        ASSERT_TRUE(outcome.failure.has_value()) << "took " << outcome.took.count() << " s";
        EXPECT_EQ(outcome.failure->text(), TimeoutText(GetParam()))
            << outcome.failure->driverText();
        EXPECT_LE(outcome.took, std::chrono::milliseconds(kTimeoutMs) + 1s)
            << outcome.took.count() << " s";
        EXPECT_NO_THROW(run.query("SELECT 1", {}, Rewrite::AsWritten))
            << "the connection stays usable";
    }
    holder.rollback();
}

// The designer's own connections (the compiler's, the administration dialogs') are opened
// without a wait: whatever the data source carries, their statements have no time limit.
TEST_P(DataSourceTimeoutTest, AConnectionOpenedWithoutAWaitHasNoStatementLimit) {
    Connection designer;
    designer.open(Login(kReadTimedSource));
    const Outcome outcome = Timed(designer, "SELECT SLEEP(1.2)");
    EXPECT_FALSE(outcome.failure.has_value()) << outcome.failure->driverText();

    Connection run;
    run.open(Login(kReadTimedSource), DataSourceAnswerWait(kReadTimedSource));
    const Outcome cancelled = Timed(run, "SELECT SLEEP(1.2)");
    ASSERT_TRUE(cancelled.failure.has_value()) << "a test run's statement has the Timeout";
    EXPECT_EQ(cancelled.failure->text(), TimeoutText(GetParam()))
        << cancelled.failure->driverText();
}

INSTANTIATE_TEST_SUITE_P(MariaDbEngines, DataSourceTimeoutTest,
                         ::testing::Values(Dialect::Oracle, Dialect::SqlServer), EngineTestName);

}  // namespace
}  // namespace vpx::odbc::test
