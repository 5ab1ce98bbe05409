// A statement that waits for another connection's lock on a live MariaDB server, on a
// connection that stops waiting for its engine after a while (a wait given to open, or the
// driver's own read timeout): the statement ends within that wait and the error is the one the
// engine the data source stands for gives a statement cancelled by its timeout, not a failed
// connection; the connection stays usable. A server that stops answering keeps the failed
// connection's text (answer_wait_test.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "engine_param.h"
#include "vpx/odbc/connection.h"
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

}  // namespace
}  // namespace vpx::odbc::test
