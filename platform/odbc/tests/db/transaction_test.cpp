// The class library's transaction rules, and injected failures at every step of a
// multi-statement write.
#include <gtest/gtest.h>

#include "engine_param.h"
#include "scratch_connection.h"
#include "vpx/odbc/fault.h"

namespace vpx::odbc::test {
namespace {

// Each test gets a new scratch database with table t and one open connection, connection_, that
// every helper uses.
class TransactionTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
        scratch_ = std::make_unique<ScratchDatabase>(GetParam());
        connection_ = scratch_->Connect();
        connection_.execute("create table t (id int not null primary key, v varchar(20))");
    }

    long Rows() {
        // Counts through connection_ itself. EXPECT rather than ASSERT because gtest's ASSERT
        // macros only work in functions returning void.
        ResultSet rows = connection_.query("select count(*) from t");
        EXPECT_TRUE(rows.next());
        return static_cast<long>(*rows.integer(0));
    }

    // Three inserts in one transaction, committed at the end.
    void WriteThreeRows() {
        // Ids 1 to 3 with values "row 1" to "row 3". If an insert throws, the Transaction is
        // destroyed unwound and uncommitted, which rolls back as ScopeExitWithoutCommitRollsBack
        // checks.
        Transaction transaction(connection_);
        for (int i = 1; i <= 3; ++i) {
            connection_.execute("insert into t values (?, ?)",
                                {std::int64_t{i}, "row " + std::to_string(i)});
        }
        transaction.commit();
    }

    std::unique_ptr<ScratchDatabase> scratch_;
    Connection connection_;
    fault::Scope faults_;
};

TEST_P(TransactionTest, BeginTurnsAutocommitOffAndCommitOrRollbackTurnItBackOn) {
    EXPECT_TRUE(connection_.autocommit());
    ASSERT_TRUE(connection_.beginTrans());
    EXPECT_FALSE(connection_.autocommit());
    EXPECT_TRUE(connection_.inTransaction());
    connection_.execute("insert into t values (1, 'a')");
    connection_.commitTrans();
    EXPECT_TRUE(connection_.autocommit());
    EXPECT_FALSE(connection_.inTransaction());

    ASSERT_TRUE(connection_.beginTrans());
    connection_.execute("insert into t values (2, 'b')");
    // The rollback leaves only row 1 from the committed first transaction.
    connection_.rollback();
    EXPECT_TRUE(connection_.autocommit());
    EXPECT_EQ(Rows(), 1);
}

TEST_P(TransactionTest, ScopeExitWithoutCommitRollsBack) {
    {
        Transaction transaction(connection_);
        connection_.execute("insert into t values (1, 'a')");
    }
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(connection_.autocommit());
}

TEST_P(TransactionTest, ClosingWithATransactionOpenRollsBack) {
    connection_.beginTrans();
    connection_.execute("insert into t values (1, 'a')");
    connection_.close();
    EXPECT_FALSE(connection_.isOpen());
    // Rows queries connection_, so a new connection replaces the closed one first.
    connection_ = scratch_->Connect();
    EXPECT_EQ(Rows(), 0);
}

TEST_P(TransactionTest, BeginningTwiceIsRefused) {
    connection_.beginTrans();
    // The refused begin must not end the transaction that is already open.
    EXPECT_THROW(connection_.beginTrans(), DbError);
    EXPECT_TRUE(connection_.inTransaction());
}

TEST_P(TransactionTest, AFailedStatementInsideATransactionLeavesNothingAfterRollback) {
    Transaction transaction(connection_);
    connection_.execute("insert into t values (1, 'a')");
    // Id 1 clashes with the first insert's primary key. The first row is still pending, so only
    // the rollback brings the count to 0.
    EXPECT_THROW(connection_.execute("insert into t values (1, 'again')"), DbError);
    transaction.rollback();
    EXPECT_EQ(Rows(), 0);
}

TEST_P(TransactionTest, InjectedFailureAtEachStatementLeavesNothingHalfWritten) {
    for (long step = 1; step <= 3; ++step) {
        // The step-th SQLExecDirect fails, so the first, then the second, then the third insert
        // fails in turn.
        fault::FailAt(step, "SQLExecDirect");
        try {
            WriteThreeRows();
            ADD_FAILURE() << "no failure at statement " << step;
        } catch (const DbError& error) {
            EXPECT_EQ(error.text(), "Injected failure in SQLExecDirect");
            EXPECT_EQ(error.sqlState(), "HY000");
        }
        // Cleared before Rows so the count query is not the one made to fail.
        fault::Clear();
        EXPECT_EQ(Rows(), 0) << "failure at statement " << step;
        EXPECT_TRUE(connection_.autocommit()) << "failure at statement " << step;
    }
}

TEST_P(TransactionTest, InjectedFailureAtCommitRollsBack) {
    fault::FailAt(1, "SQLEndTran");
    EXPECT_THROW(WriteThreeRows(), DbError);
    fault::Clear();
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(connection_.inTransaction());
    EXPECT_TRUE(connection_.autocommit());
}

// Every ODBC call of the write fails once in turn: the write is then either whole or absent,
// and the connection is back in autocommit mode.
TEST_P(TransactionTest, InjectedFailureAtAnyCallIsAllOrNothing) {
    // A full write first, whose call count decides how many calls the loop fails one at a time.
    fault::FailAt(0);
    WriteThreeRows();
    const long calls = fault::CallCount();
    ASSERT_GT(calls, 6);
    for (long n = 1; n <= calls; ++n) {
        // The delete runs before FailAt(n), so its own calls are never the failing one.
        connection_.execute("delete from t");
        fault::FailAt(n);
        bool threw = false;
        try {
            WriteThreeRows();
        } catch (const DbError&) {
            threw = true;
        }
        // Fired shows call n was reached, so a write using fewer calls than the first run would
        // show up.
        EXPECT_TRUE(fault::Fired()) << "call " << n;
        fault::Clear();
        const long rows = Rows();
        EXPECT_TRUE(rows == 0 || rows == 3) << rows << " rows after a failure at call " << n;
        // Three rows and a throw means the failure came after a successful commit.
        if (threw && rows == 3) {
            // Only the steps after the commit may fail once the rows are there.
            EXPECT_FALSE(connection_.inTransaction()) << "call " << n;
        }
        EXPECT_TRUE(connection_.autocommit()) << "call " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionTest, VPX_ALL_ENGINES);

}  // namespace
}  // namespace vpx::odbc::test
