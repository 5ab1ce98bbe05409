// Transactions of several connections at once: they take their locks so that they wait for
// each other instead of refusing each other, and a transaction that the engine refused for
// another connection's work is run again whole, within bounds.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine_param.h"
#include "scratch_connection.h"
#include "vpx/odbc/retry.h"

namespace vpx::odbc::test {
namespace {

using namespace std::chrono_literals;

// A flag one thread raises and another waits for, at most a while: on SQLite the raising
// thread may itself be waiting for the file, so the waiter goes on after the while.
class Signal {
  public:
    void Raise() {
        std::lock_guard lock(mutex_);
        raised_ = true;
        changed_.notify_all();
    }
    void WaitAWhile() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 300ms, [this] { return raised_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};

const DbError kDeadlock("40001", 1213, "Deadlock found when trying to get lock");

class RetryTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
        scratch_ = std::make_unique<ScratchDatabase>(GetParam());
        Connection db = scratch_->Connect();
        db.execute("create table t (id int not null primary key, a varchar(20), b varchar(20))");
        db.execute("insert into t values (1, 'no', 'no')");
        db.execute("insert into t values (2, 'no', 'no')");
    }

    std::vector<std::string> Rows() {
        Connection db = scratch_->Connect();
        ResultSet rows = db.query("select id, a, b from t order by id");
        std::vector<std::string> out;
        while (rows.next()) {
            out.push_back(rows.textOrEmpty(0) + rows.textOrEmpty(1) + rows.textOrEmpty(2));
        }
        return out;
    }

    std::unique_ptr<ScratchDatabase> scratch_;
};

TEST_P(RetryTest, TwoTransactionsThatReadThenWriteBothCommit) {
    Connection first = scratch_->Connect();
    Signal secondRead;
    std::string secondError;
    first.beginTrans();
    first.query("select a from t where id = 1").close();
    std::thread second([&] {
        try {
            Connection db = scratch_->Connect();
            Transaction transaction(db);
            db.query("select b from t where id = 2").close();
            secondRead.Raise();
            db.execute("update t set b = 'yes' where id = 2");
            transaction.commit();
        } catch (const DbError& error) {
            secondError = error.text();
        }
    });
    secondRead.WaitAWhile();
    first.execute("update t set a = 'yes' where id = 1");
    first.commitTrans();
    second.join();
    EXPECT_EQ(secondError, "");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1yesno", "2noyes"}));
}

TEST_P(RetryTest, TwoTransactionsTakingTwoRowsInOppositeOrderBothCommit) {
    Signal hasFirstRow, hasSecondRow;
    int runs = 0;
    std::mutex runsMutex;
    const auto writer = [&](const char* column, int firstId, Signal& mine, Signal& other) {
        Connection db = scratch_->Connect();
        RunTransaction(db, [&] {
            {
                std::lock_guard lock(runsMutex);
                ++runs;
            }
            const std::string update = std::string("update t set ") + column + " = 'yes' where id = ?";
            db.execute(update, {std::int64_t{firstId}});
            mine.Raise();
            other.WaitAWhile();
            db.execute(update, {std::int64_t{3 - firstId}});
            return true;
        });
    };
    std::string error;
    std::thread second([&] {
        try {
            writer("b", 2, hasSecondRow, hasFirstRow);
        } catch (const DbError& e) {
            error = e.text();
        }
    });
    EXPECT_NO_THROW(writer("a", 1, hasFirstRow, hasSecondRow));
    second.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1yesyes", "2yesyes"}));
    // On MariaDB the two met in a deadlock and its victim was run again; SQLite made the second
    // wait for the file instead.
    EXPECT_EQ(runs, GetParam() == Dialect::Access ? 2 : 3);
}

TEST_P(RetryTest, ARefusedTransactionIsRunAgainWholeAndNothingOfTheFirstRunStays) {
    Connection db = scratch_->Connect();
    int runs = 0;
    const bool committed = RunTransaction(db, [&] {
        ++runs;
        db.execute("insert into t values (?, 'run', ?)",
                   {std::int64_t{10 + runs}, std::to_string(runs)});
        if (runs == 1) {
            throw kDeadlock;
        }
        return true;
    });
    EXPECT_TRUE(committed);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1nono", "2nono", "12run2"}));
    EXPECT_FALSE(db.inTransaction());
}

struct StopCase {
    const char* name;
    DbError thrown;
    bool keep;
    int expectedRuns;
};

TEST_P(RetryTest, WorkThatIsNotRefusedForAConflictIsRunOnce) {
    const std::vector<StopCase> cases = {
        {"rolled back by the work", kDeadlock, false, 1},
        {"a duplicate key", DbError("23000", 1062, "Duplicate entry"), true, 1},
        {"a failure of the driver", DbError("HY000", -999, "Injected failure"), true, 1},
        {"a conflict every time", kDeadlock, true, kMaxTransactionAttempts},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Connection db = scratch_->Connect();
        int runs = 0;
        bool threw = false;
        try {
            const bool committed = RunTransaction(db, [&]() -> bool {
                ++runs;
                db.execute("insert into t values (3, 'x', 'x')");
                if (!c.keep) {
                    return false;
                }
                throw c.thrown;
            });
            EXPECT_FALSE(committed);
        } catch (const DbError& error) {
            threw = true;
            EXPECT_EQ(error.nativeCode(), c.thrown.nativeCode());
        }
        EXPECT_EQ(threw, c.keep);
        EXPECT_EQ(runs, c.expectedRuns);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(Rows().size(), 2u);
    }
}

TEST_P(RetryTest, ConflictsAreNotRunAgainOnceTheTimeoutHasPassed) {
    // The scratch file's string gives a Timeout of its own: this one replaces it.
    std::string connectionString = scratch_->connectionString();
    if (const std::size_t given = connectionString.find(";Timeout="); given != std::string::npos) {
        connectionString.erase(given, connectionString.find(';', given + 1) - given);
    }
    Connection db;
    db.open(connectionString + ";Timeout=300");
    EXPECT_EQ(db.lockWaitMilliseconds(), 300);
    int runs = 0;
    EXPECT_THROW(RunTransaction(db,
                                [&]() -> bool {
                                    ++runs;
                                    std::this_thread::sleep_for(160ms);
                                    throw kDeadlock;
                                }),
                 DbError);
    EXPECT_EQ(runs, 2);
}

TEST_P(RetryTest, ASerializableCheckSeesOrWaitsForAnotherConnectionsWriteOfTheSameKey) {
    Signal firstChecked, secondChecked;
    const auto addOnce = [&](int id, Signal& mine, Signal& other) {
        Connection db = scratch_->Connect();
        RunTransaction(
            db,
            [&] {
                ResultSet rows = db.query("select count(*) from t where a = 'key'");
                rows.next();
                const bool taken = rows.integer(0).value_or(0) > 0;
                rows.close();
                mine.Raise();
                other.WaitAWhile();
                if (taken) {
                    return false;
                }
                db.execute("insert into t values (?, 'key', '')", {std::int64_t{id}});
                return true;
            },
            Isolation::Serializable);
    };
    std::string error;
    std::thread second([&] {
        try {
            addOnce(4, secondChecked, firstChecked);
        } catch (const DbError& e) {
            error = e.text();
        }
    });
    EXPECT_NO_THROW(addOnce(3, firstChecked, secondChecked));
    second.join();
    EXPECT_EQ(error, "");
    Connection db = scratch_->Connect();
    ResultSet rows = db.query("select count(*) from t where a = 'key'");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetryTest, VPX_ALL_ENGINES);

// MariaDB reads committed rows, as the engines its data sources stand for: a transaction that
// searches by a key locks what it finds, not the gaps beside it, so another connection's write
// of a neighbouring key goes on at once.
class ReadCommittedTest : public RetryTest {};

TEST_P(ReadCommittedTest, ASearchThatFindsNothingDoesNotHoldUpAnotherConnectionsInsert) {
    Connection first = scratch_->Connect();
    Connection second = scratch_->Connect();
    second.execute("SET SESSION innodb_lock_wait_timeout = 2", {}, Rewrite::AsWritten);
    Transaction transaction(first);
    first.execute("delete from t where id = 5");
    EXPECT_NO_THROW(second.execute("insert into t values (6, 'x', 'x')"));
    EXPECT_NO_THROW(second.execute("insert into t values (7, 'x', 'x')"));
    transaction.commit();
}

// A deletion whose condition an index serves reads only the rows that the index finds, even when
// the engine's statistics call the table small because another connection has just deleted most
// of its rows: it does not wait for that connection's rows. A deletion that no index serves runs
// as written, executed or prepared.
TEST_P(ReadCommittedTest, ADeletionByAnIndexDoesNotWaitForAnotherConnectionsRows) {
    Connection db = scratch_->Connect();
    db.execute("create table k (app int not null, v varchar(20) not null)");
    db.execute("create index k_app on k (app)");
    for (int i = 0; i < 13; ++i) {
        db.execute("insert into k values (?, ?)",
                   {std::int64_t{i < 3 ? 1 : 2}, std::string(i % 2 == 0 ? "even" : "odd")});
    }
    {
        Connection first = scratch_->Connect();
        Connection second = scratch_->Connect();
        second.execute("SET SESSION innodb_lock_wait_timeout = 2", {}, Rewrite::AsWritten);
        Transaction holding(first);
        first.execute("delete from k where app = 2");
        Transaction deleting(second);
        EXPECT_EQ(second.execute("delete from k where app = ?", {std::int64_t{1}}), 3);
        PreparedStatement prepared = second.prepare("delete from k where app = ?");
        EXPECT_EQ(prepared.execute({std::int64_t{1}}), 0);
    }
    EXPECT_EQ(db.execute("delete from k where v = ? and app = 1", {std::string("odd")}), 1);
    PreparedStatement byValue = db.prepare("delete from k where v = ?");
    EXPECT_EQ(byValue.execute({std::string("even")}), 7);
    EXPECT_EQ(byValue.execute({std::string("odd")}), 5);
}

INSTANTIATE_TEST_SUITE_P(MariaDb, ReadCommittedTest,
                         ::testing::Values(Dialect::Oracle, Dialect::SqlServer), EngineTestName);

}  // namespace
}  // namespace vpx::odbc::test
