// A call on the server's file waits for another connection's lock as long as the data source
// says, and no longer: the SQLite driver would otherwise wait twice that, and wait once more while
// it connects.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"

namespace vpx::odbc {
namespace {

constexpr long kTimeoutMs = 1500;

enum class Reach { ByDataSource, ByDriver };
enum class Blocked { Write, Commit };

struct LockWaitCase {
    const char* name;
    Reach reach;
    Blocked blocked;
};

class LockWaitTest : public ::testing::TestWithParam<LockWaitCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
        if (!testing::PrivateOdbcFolder::Possible()) {
            GTEST_SKIP() << "needs a process of its own, as ctest gives each test";
        }
        folder_ = std::make_unique<testing::PrivateOdbcFolder>();
        file_ = folder_->path() + "/data.mdb";
        std::ofstream(folder_->path() + "/odbc.ini", std::ios::app)
            << "\n[VPXLockWait]\nDriver=SQLite3\nDatabase=" << file_ << "\nTimeout=" << kTimeoutMs
            << "\n";
        CreateAccessDatabase(file_);
    }

    std::string WaitingConnectionString() const {
        if (GetParam().reach == Reach::ByDataSource) {
            return "DSN=VPXLockWait";
        }
        return "DRIVER=SQLite3;Database=" + QuoteConnectionValue(file_) +
               ";Timeout=" + std::to_string(kTimeoutMs);
    }

    std::unique_ptr<testing::PrivateOdbcFolder> folder_;
    std::string file_;
};

TEST_P(LockWaitTest, ABlockedCallGivesUpAfterTheConfiguredTimeout) {
    Connection holder;
    holder.open(AccessFileConnectionString(file_));
    Connection waiting;
    waiting.open(WaitingConnectionString());

    waiting.beginTrans();
    if (GetParam().blocked == Blocked::Write) {
        holder.beginTrans();
        holder.execute("insert into app_reload values ('a','b','c','d')");
    } else {
        // Another program reading the file (as the server does) keeps its read lock until its
        // own transaction ends: begun by statement, which this layer does not see.
        holder.execute("begin", {}, Rewrite::AsWritten);
        holder.query("select count(*) from app_reload").close();
        waiting.execute("insert into app_reload values ('a','b','c','d')");
    }

    const auto start = std::chrono::steady_clock::now();
    try {
        if (GetParam().blocked == Blocked::Write) {
            waiting.execute("insert into app_reload values ('e','f','g','h')");
        } else {
            waiting.commitTrans();
        }
        FAIL() << "got past a lock another connection holds";
    } catch (const DbError& error) {
        SUCCEED() << error.text();
    }
    const long waited = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
    EXPECT_GE(waited, kTimeoutMs - 100) << "gave up before the configured wait";
    EXPECT_LE(waited, kTimeoutMs + 900) << "waited longer than configured";
    waiting.rollback();
    if (GetParam().blocked == Blocked::Write) {
        holder.rollback();
    } else {
        holder.execute("rollback", {}, Rewrite::AsWritten);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Access, LockWaitTest,
    ::testing::Values(LockWaitCase{"WriteByDataSource", Reach::ByDataSource, Blocked::Write},
                      LockWaitCase{"WriteByDriver", Reach::ByDriver, Blocked::Write},
                      LockWaitCase{"CommitByDataSource", Reach::ByDataSource, Blocked::Commit},
                      LockWaitCase{"CommitByDriver", Reach::ByDriver, Blocked::Commit}),
    [](const ::testing::TestParamInfo<LockWaitCase>& info) { return info.param.name; });

long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

// A file that another program keeps locked, readers included (as while it writes the file out):
// opening a connection goes on at once, and its statement waits as configured. The driver would
// wait for the file already while connecting, and then connect all the same.
class LockedFileTest : public LockWaitTest {};

TEST_P(LockedFileTest, OpeningDoesNotWaitAndTheStatementWaitsAsConfigured) {
    Connection holder;
    holder.open(AccessFileConnectionString(file_));
    holder.execute("begin exclusive", {}, Rewrite::AsWritten);

    Connection waiting;
    auto start = std::chrono::steady_clock::now();
    waiting.open(WaitingConnectionString());
    EXPECT_LT(MillisecondsSince(start), kTimeoutMs / 2) << "opening waited for the file";

    start = std::chrono::steady_clock::now();
    EXPECT_THROW(waiting.execute("insert into app_reload values ('e','f','g','h')"), DbError);
    const long waited = MillisecondsSince(start);
    EXPECT_GE(waited, kTimeoutMs - 100) << "gave up before the configured wait";
    EXPECT_LE(waited, kTimeoutMs + 900) << "waited longer than configured";
    holder.execute("rollback", {}, Rewrite::AsWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Access, LockedFileTest,
    ::testing::Values(LockWaitCase{"ByDataSource", Reach::ByDataSource, Blocked::Write},
                      LockWaitCase{"ByDriver", Reach::ByDriver, Blocked::Write}),
    [](const ::testing::TestParamInfo<LockWaitCase>& info) { return info.param.name; });

// A transaction of one statement begins deferred on SQLite: its read goes on beside another
// connection's open write, where a transaction begun for writing waits for that writer.
TEST(SingleStatementTransaction, ReadsBesideAnotherConnectionsOpenWrite) {
    ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / testing::UniqueName("single-statement");
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "data.mdb").string();
    CreateAccessDatabase(file);
    {
        Connection writer;
        writer.open(AccessFileConnectionString(file));
        writer.beginTrans();
        writer.execute("insert into app_reload values ('a','b','c','d')");

        Connection reader;
        reader.open("DRIVER=SQLite3;Database=" + QuoteConnectionValue(file) +
                    ";Timeout=" + std::to_string(kTimeoutMs));
        reader.beginTrans(Isolation::SingleStatement);
        ResultSet rows = reader.query("select count(*) from app_reload");
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.textOrEmpty(0), "1")
            << "the schema's reload row; the writer's is not committed";
        rows.close();
        reader.rollback();

        reader.beginTrans();
        EXPECT_THROW(reader.query("select count(*) from app_reload"), DbError)
            << "a transaction begun for writing waits for the writer";
        reader.close();
        writer.rollback();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vpx::odbc
