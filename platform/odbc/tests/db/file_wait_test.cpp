// A test run's statement on an "Access" data source keeps to the source's Timeout (30 seconds
// without one): it waits for a file another program holds the whole Timeout, read or write, and
// goes on when the program lets go sooner; one that computes longer is stopped at the Timeout,
// as the MariaDB server stops one at its time limit, and the file and the connection are left as
// before. Each wait case takes up to the whole wait, so each is a test of its own that ctest
// runs beside the others.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"

extern char** environ;

namespace vpx::odbc {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kTimeout4000 = "VPXFileWait4000";
constexpr const char* kNoTimeout = "VPXFileWaitNone";
constexpr const char* kTimeout1000 = "VPXFileLimit1000";

// Another program holding the whole file, readers shut out: the sqlite3 shell inside an
// exclusive transaction, until Release (or destruction) ends it.
class OtherProgramHolding {
  public:
    explicit OtherProgramHolding(const std::string& file) {
        int toShell[2], fromShell[2];
        if (pipe2(toShell, O_CLOEXEC) != 0 || pipe2(fromShell, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe for the sqlite3 shell");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toShell[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromShell[1], 1);
        std::string path = file;
        char program[] = "sqlite3";
        char* argv[] = {program, path.data(), nullptr};
        const int failed = posix_spawnp(&pid_, "sqlite3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toShell[0]);
        close(fromShell[1]);
        toShell_ = toShell[1];
        fromShell_ = fromShell[0];
        if (failed != 0) {
            pid_ = -1;
            throw std::runtime_error("the sqlite3 shell did not start");
        }
        // The shell quits at a failed statement; "held" comes only once the file is held.
        Say(".bail on\nbegin exclusive;\nselect 'held';\n");
        std::string heard;
        char buffer[64];
        while (heard.find("held") == std::string::npos) {
            const ssize_t n = read(fromShell_, buffer, sizeof buffer);
            if (n <= 0) {
                throw std::runtime_error("the sqlite3 shell could not hold " + file);
            }
            heard.append(buffer, static_cast<std::size_t>(n));
        }
    }
    OtherProgramHolding(const OtherProgramHolding&) = delete;
    OtherProgramHolding& operator=(const OtherProgramHolding&) = delete;
    ~OtherProgramHolding() {
        Release();
        close(fromShell_);
    }

    void Release() {
        if (pid_ < 0) {
            return;
        }
        Say("rollback;\n.quit\n");
        close(toShell_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    void Say(const std::string& text) const {
        if (write(toShell_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            throw std::runtime_error("the sqlite3 shell does not listen");
        }
    }

    pid_t pid_ = -1;
    int toShell_ = -1;
    int fromShell_ = -1;
};

// The server's file and "Access" data sources on it in an ODBC folder of the test's own.
class AccessFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
        if (!testing::PrivateOdbcFolder::Possible()) {
            GTEST_SKIP() << "needs a process of its own, as ctest gives each test";
        }
        folder_ = std::make_unique<testing::PrivateOdbcFolder>();
        file_ = folder_->path() + "/data.mdb";
        std::ofstream ini(folder_->path() + "/odbc.ini", std::ios::app);
        for (const auto& [dsn, timeout] : {std::pair{kTimeout4000, "Timeout=4000\n"},
                                           std::pair{kNoTimeout, ""},
                                           std::pair{kTimeout1000, "Timeout=1000\n"}}) {
            ini << "\n[" << dsn << "]\nDriver=SQLite3\nDatabase=" << file_ << "\nNoCreat=1\n"
                << timeout;
        }
        ini.close();
        CreateAccessDatabase(file_);
    }

    // A connection as a test run opens it: with the data source's answer wait.
    static Connection TestRun(const char* dsn) {
        Connection run;
        run.open(MakeConnectionString(dsn, "admin", ""), DataSourceAnswerWait(dsn));
        return run;
    }

    std::unique_ptr<testing::PrivateOdbcFolder> folder_;
    std::string file_;
};

// The outcome of a statement: its error (none when it succeeded) and how long it took.
struct Outcome {
    std::optional<DbError> failure;
    Clock::duration took{};
};

template <class F>
Outcome Timed(F&& statement) {
    Outcome outcome;
    const Clock::time_point start = Clock::now();
    try {
        statement();
    } catch (const DbError& error) {
        outcome.failure = error;
    }
    outcome.took = Clock::now() - start;
    return outcome;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The statements of a test run: a SELECT, and a write alone or as the test execution runs it
// (in a transaction it rolls back).
enum class Kind { Read, Write, WriteInTransaction };

void RunStatement(Connection& run, Kind kind, const std::string& sql) {
    switch (kind) {
        case Kind::Read: {
            ResultSet rows = run.query(sql, {}, Rewrite::AsWritten);
            while (rows.next()) {
            }
            return;
        }
        case Kind::Write:
            run.execute(sql, {}, Rewrite::AsWritten);
            return;
        case Kind::WriteInTransaction: {
            Transaction transaction(run);
            run.execute(sql, {}, Rewrite::AsWritten);
            return;  // rolled back
        }
    }
}

std::string SimpleStatement(Kind kind) {
    return kind == Kind::Read ? "select count(*) from App_Reload"
                              : "update App_Reload set Reload = 'run'";
}

struct FileWaitCase {
    const char* name;
    const char* dsn;
    std::chrono::milliseconds wait;
    Kind kind;
    bool letGoHalfway;
};

// The holder lets go a little past halfway (18 seconds of 30), where a statement given half the
// wait has given up already.
std::chrono::milliseconds LetGoAfter(std::chrono::milliseconds wait) {
    return wait * 3 / 5;
}

std::ostream& operator<<(std::ostream& out, const FileWaitCase& c) {
    return out << c.name;
}

class FileWaitTest : public AccessFileTest, public ::testing::WithParamInterface<FileWaitCase> {};

TEST_P(FileWaitTest, AStatementWaitsForAHeldFileTheWholeTimeoutAndNoLonger) {
    const FileWaitCase& c = GetParam();
    // As in a test run, the connection is opened on the file already held.
    OtherProgramHolding holder(file_);
    Connection run = TestRun(c.dsn);
    std::thread letGo;
    if (c.letGoHalfway) {
        letGo = std::thread([&] {
            std::this_thread::sleep_for(LetGoAfter(c.wait));
            holder.Release();
        });
    }
    const Outcome outcome = Timed([&] { RunStatement(run, c.kind, SimpleStatement(c.kind)); });
    if (letGo.joinable()) {
        letGo.join();
    }
    if (c.letGoHalfway) {
        EXPECT_FALSE(outcome.failure.has_value()) << outcome.failure->driverText();
        EXPECT_GE(outcome.took, LetGoAfter(c.wait)) << "did not wait for the file";
        EXPECT_LT(outcome.took, c.wait) << Seconds(outcome.took) << " s";
        return;
    }
    ASSERT_TRUE(outcome.failure.has_value()) << "got past a file another program holds";
    EXPECT_NE(outcome.failure->text().find("file already in use"), std::string::npos)
        << outcome.failure->text();
    EXPECT_GE(outcome.took, c.wait) << "gave up before the wait: " << Seconds(outcome.took);
    EXPECT_LE(outcome.took, c.wait + 1s) << "waited longer: " << Seconds(outcome.took);
    holder.Release();
    EXPECT_NO_THROW(RunStatement(run, Kind::Read, SimpleStatement(Kind::Read)))
        << "the connection stays usable";
}

INSTANTIATE_TEST_SUITE_P(
    Access, FileWaitTest,
    ::testing::Values(
        FileWaitCase{"ReadTimeout4000", kTimeout4000, 4000ms, Kind::Read, false},
        FileWaitCase{"WriteTimeout4000", kTimeout4000, 4000ms, Kind::Write, false},
        FileWaitCase{"TransactionTimeout4000", kTimeout4000, 4000ms, Kind::WriteInTransaction,
                     false},
        FileWaitCase{"ReadLetGoTimeout4000", kTimeout4000, 4000ms, Kind::Read, true},
        FileWaitCase{"WriteLetGoTimeout4000", kTimeout4000, 4000ms, Kind::Write, true},
        FileWaitCase{"ReadNoTimeout", kNoTimeout, 30000ms, Kind::Read, false},
        FileWaitCase{"WriteNoTimeout", kNoTimeout, 30000ms, Kind::Write, false},
        FileWaitCase{"TransactionNoTimeout", kNoTimeout, 30000ms, Kind::WriteInTransaction,
                     false},
        FileWaitCase{"ReadLetGoNoTimeout", kNoTimeout, 30000ms, Kind::Read, true},
        FileWaitCase{"WriteLetGoNoTimeout", kNoTimeout, 30000ms, Kind::Write, true}),
    [](const ::testing::TestParamInfo<FileWaitCase>& info) { return info.param.name; });

// Rows counted up to `n`: SQLite computes about six million a second.
std::string Counting(long n) {
    return "select count(*) from (with recursive c(x) as (select 1 union all select x+1 from c "
           "where x < " +
           std::to_string(n) + ") select x from c)";
}

std::string ReloadValue(Connection& run) {
    ResultSet rows = run.query("select Reload from App_Reload", {}, Rewrite::AsWritten);
    return rows.next() ? rows.textOrEmpty(0) : "no row";
}

struct LongStatementCase {
    const char* name;
    Kind kind;
    std::string sql;
};

std::ostream& operator<<(std::ostream& out, const LongStatementCase& c) {
    return out << c.name;
}

class LongStatementTest : public AccessFileTest,
                          public ::testing::WithParamInterface<LongStatementCase> {};

// A statement that computes for seconds on a data source with a Timeout of one second ends at
// the Timeout with the timeout text; a stopped write changed nothing, and the next statement on
// the same connection succeeds.
TEST_P(LongStatementTest, AStatementRunningPastTheTimeoutIsStopped) {
    const LongStatementCase& c = GetParam();
    Connection run = TestRun(kTimeout1000);
    const Outcome outcome = Timed([&] { RunStatement(run, c.kind, c.sql); });
    ASSERT_TRUE(outcome.failure.has_value()) << "ran to its end: " << Seconds(outcome.took);
    EXPECT_EQ(outcome.failure->text(), "Query timeout expired") << outcome.failure->driverText();
    EXPECT_EQ(outcome.failure->sqlState(), "HYT00");
    EXPECT_GE(outcome.took, 1s) << "stopped before its Timeout";
    EXPECT_LE(outcome.took, 2s) << Seconds(outcome.took) << " s";
    EXPECT_EQ(ReloadValue(run), "") << "the next statement succeeds, on the file as before";
}

const std::string kUpdateToACount = "update App_Reload set Reload = (" + Counting(25000000) + ")";

INSTANTIATE_TEST_SUITE_P(
    Access, LongStatementTest,
    ::testing::Values(
        LongStatementCase{"Read", Kind::Read, Counting(25000000)},
        // The first row comes at once; the second takes the computing.
        LongStatementCase{"ReadOfALaterRow", Kind::Read,
                          "select x from (with recursive c(x) as (select 1 union all select x+1 "
                          "from c where x < 25000000) select x from c) where x in (1, 25000000)"},
        LongStatementCase{"Write", Kind::Write, kUpdateToACount},
        LongStatementCase{"WriteInTransaction", Kind::WriteInTransaction, kUpdateToACount}),
    [](const ::testing::TestParamInfo<LongStatementCase>& info) { return info.param.name; });

TEST_F(AccessFileTest, AStatementWithinTheTimeoutRunsToItsEnd) {
    Connection run = TestRun(kTimeout1000);
    const Outcome outcome = Timed([&] { RunStatement(run, Kind::Read, Counting(300000)); });
    EXPECT_FALSE(outcome.failure.has_value()) << outcome.failure->driverText();
}

// The designer's own connections are opened without a wait: whatever the data source carries,
// their statements have no time limit.
TEST_F(AccessFileTest, AConnectionOpenedWithoutAWaitHasNoStatementLimit) {
    Connection designer;
    designer.open(MakeConnectionString(kTimeout1000, "admin", ""));
    const Outcome outcome = Timed([&] { RunStatement(designer, Kind::Read, Counting(9000000)); });
    EXPECT_FALSE(outcome.failure.has_value()) << outcome.failure->driverText();
    EXPECT_GT(outcome.took, 1s) << "the statement was too short to show it";
}

}  // namespace
}  // namespace vpx::odbc
