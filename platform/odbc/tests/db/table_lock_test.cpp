// A table's exclusive lock as each engine's programs take it ("lock table t in exclusive mode"
// on Oracle, the table hint TABLOCKX on SQL Server and Access): transactions that take it run
// one after the other and hold it until they end, so a check of the table's rows and the write
// that follows it are one step; a wait for it that runs out is a conflict, to be tried again;
// and on MariaDB statements that do not take it never wait for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine_param.h"
#include "scratch_connection.h"
#include "vpx/odbc/retry.h"

namespace vpx::odbc::test {
namespace {

using namespace std::chrono_literals;

class TableLockTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
        scratch_ = std::make_unique<ScratchDatabase>(GetParam());
        Connection db = scratch_->Connect();
        db.execute("create table t (id int not null primary key, k varchar(20))");
    }

    // The statement that locks t, as the engine's programs write it.
    std::string LockStatement() const {
        return GetParam() == Dialect::Oracle ? "lock table t in exclusive mode"
                                             : "select count(*) from t with (tablockx, holdlock)";
    }

    // A connection whose waits for locks end after `ms`.
    Connection ConnectWaiting(long ms) const {
        std::string text = scratch_->connectionString();
        if (const std::size_t given = text.find(";Timeout="); given != std::string::npos) {
            text.erase(given, text.find(';', given + 1) - given);
        }
        Connection db;
        db.open(text + ";Timeout=" + std::to_string(ms));
        if (GetParam() == Dialect::SqlServer) {
            db.execute("USE `" + scratch_->accountName() + "`", {}, Rewrite::AsWritten);
        }
        return db;
    }

    long Count(const std::string& sql) const {
        Connection db = scratch_->Connect();
        ResultSet rows = db.query(sql);
        return rows.next() ? static_cast<long>(rows.integer(0).value_or(-1)) : -1;
    }

    std::unique_ptr<ScratchDatabase> scratch_;
};

// Four connections at once, round after round, each adding key k unless a row holds it, with
// the lock as the transaction's first statement: one row per key, from the first round on (an
// empty table), and no one is refused or run again.
TEST_P(TableLockTest, CheckThenWriteUnderTheLockLeavesOneRowPerKey) {
    constexpr int kRounds = 20;
    constexpr int kWriters = 4;
    std::atomic<int> runs = 0;
    std::atomic<int> failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string key = "key" + std::to_string(round);
        std::atomic<int> ready = 0;
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&, w] {
                try {
                    Connection db = scratch_->Connect();
                    ++ready;
                    while (ready < kWriters) {
                        std::this_thread::yield();
                    }
                    RunTransaction(db, [&] {
                        ++runs;
                        db.execute(LockStatement());
                        ResultSet rows = db.query("select count(*) from t where k = ?", {key});
                        const bool taken = rows.next() && rows.integer(0).value_or(0) > 0;
                        rows.close();
                        if (taken) {
                            return false;
                        }
                        db.execute("insert into t values (?, ?)",
                                   {std::int64_t{round * kWriters + w}, key});
                        return true;
                    });
                } catch (const DbError& error) {
                    ++failures;
                    ADD_FAILURE() << error.text();
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(runs, kRounds * kWriters) << "no transaction was refused and run again";
    EXPECT_EQ(Count("select count(*) from t"), kRounds);
    EXPECT_EQ(Count("select count(distinct k) from t"), kRounds);
}

enum class End { Commit, Rollback, Close };

struct EndCase {
    const char* name;
    End end;
};

// Another connection's lock waits for the holder's transaction to end, however it ends.
TEST_P(TableLockTest, TheLockIsHeldUntilTheTransactionEnds) {
    for (const EndCase& c : {EndCase{"commit", End::Commit}, EndCase{"rollback", End::Rollback},
                             EndCase{"close", End::Close}}) {
        SCOPED_TRACE(c.name);
        Connection holder = scratch_->Connect();
        holder.beginTrans();
        holder.execute(LockStatement());
        std::atomic<bool> trying = false;
        std::atomic<bool> ended = false;
        bool endedBeforeTaken = false;
        std::string error;
        std::thread waiter([&] {
            try {
                Connection db = scratch_->Connect();
                Transaction transaction(db);
                trying = true;
                db.execute(LockStatement());
                endedBeforeTaken = ended;
                transaction.commit();
            } catch (const DbError& e) {
                error = e.text();
            }
        });
        while (!trying) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(300ms);  // the waiter is at the lock by now
        ended = true;
        switch (c.end) {
            case End::Commit:
                holder.commitTrans();
                break;
            case End::Rollback:
                holder.rollback();
                break;
            case End::Close:
                holder.close();
                break;
        }
        waiter.join();
        EXPECT_EQ(error, "");
        EXPECT_TRUE(endedBeforeTaken) << "the waiter got the lock while the holder still had it";
    }
}

// A wait that runs out is a refusal for another connection's work (the transaction may be run
// again), and the lock taken by a statement outside a transaction ends with it.
TEST_P(TableLockTest, AWaitThatRunsOutIsAConflictAndALockOutsideATransactionEndsAtOnce) {
    Connection holder = scratch_->Connect();
    holder.beginTrans();
    holder.execute(LockStatement());
    Connection waiting = ConnectWaiting(400);
    waiting.beginTrans();
    try {
        waiting.execute(LockStatement());
        ADD_FAILURE() << "the lock was taken twice";
    } catch (const DbError& error) {
        EXPECT_TRUE(IsConflict(error)) << error.nativeCode() << " " << error.text();
    }
    waiting.rollback();
    holder.commitTrans();

    holder.execute(LockStatement());  // its own transaction
    waiting.beginTrans();
    EXPECT_NO_THROW(waiting.execute(LockStatement())) << "the first lock ended with its statement";
    waiting.commitTrans();
}

INSTANTIATE_TEST_SUITE_P(Engines, TableLockTest, VPX_ALL_ENGINES);

// On MariaDB the lock keeps only its takers apart: another connection's reads and writes of the
// table go on while it is held (a compile or an administration dialog never waits for a name
// check). SQLite has one writer at a time whatever it runs.
class TableLockAloneTest : public TableLockTest {};

TEST_P(TableLockAloneTest, StatementsThatTakeNoLockDoNotWaitForIt) {
    Connection holder = scratch_->Connect();
    holder.beginTrans();
    holder.execute(LockStatement());
    holder.execute("insert into t values (1, 'held')");
    Connection other = scratch_->Connect();
    other.execute("SET SESSION innodb_lock_wait_timeout = 2", {}, Rewrite::AsWritten);
    Transaction transaction(other);
    EXPECT_NO_THROW(other.execute("insert into t values (2, 'other')"));
    EXPECT_NO_THROW(other.execute("update t set k = 'changed' where id = 2"));
    EXPECT_NO_THROW(other.query("select count(*) from t").close());
    transaction.commit();
    holder.commitTrans();
    EXPECT_EQ(Count("select count(*) from t"), 2);
}

// A prepared lock would be taken at each run and given back by none.
TEST_P(TableLockAloneTest, ALockIsNotPrepared) {
    Connection db = scratch_->Connect();
    EXPECT_THROW(db.prepare(LockStatement()), DbError);
}

INSTANTIATE_TEST_SUITE_P(MariaDb, TableLockAloneTest,
                         ::testing::Values(Dialect::Oracle, Dialect::SqlServer), EngineTestName);

}  // namespace
}  // namespace vpx::odbc::test
