// The waits a connection string and its data source give a connection: the SQLite session's
// share of the Timeout, the MariaDB driver's timeouts and the statement time limit, and the bound
// that holds every wait to a day however it is written. No engine is needed: the data sources
// are an odbc.ini of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "answer_wait.h"
#include "lock_wait.h"

namespace vpx::odbc::detail {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSqlite = "DRIVER=/x/libsqlite3odbc.so";

struct LockWaitCase {
    const char* name;
    const char* given;
    std::chrono::seconds wait;
    const char* handed;
    long fileWaitMs;
};

std::ostream& operator<<(std::ostream& out, const LockWaitCase& c) {
    return out << c.name;
}

class DriverLockWaitTest : public ::testing::TestWithParam<LockWaitCase> {};

// The SQLite driver would wait for a locked file also while it connects, and twice for a
// writing statement: it is handed a wait of one millisecond, and each statement waits the whole
// Timeout (the configured one held to the answer wait, else the answer wait).
TEST_P(DriverLockWaitTest, TheSqliteDriverIsHandedNoWaitAndAStatementTheTimeout) {
    EXPECT_EQ(WithDriverLockWait(GetParam().given, GetParam().wait), GetParam().handed);
    EXPECT_EQ(StatementFileWaitMilliseconds(GetParam().given, GetParam().wait),
              GetParam().fileWaitMs);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, DriverLockWaitTest,
    ::testing::Values(
        LockWaitCase{"ConfiguredTimeout",
                     "DRIVER=/usr/lib/libsqlite3odbc.so;Database=/d.mdb;Timeout=10000;NoCreat=1",
                     0s, "DRIVER=/usr/lib/libsqlite3odbc.so;Database=/d.mdb;NoCreat=1;Timeout=1",
                     10000},
        LockWaitCase{"TheFirstTimeout", "DRIVER=/x/libsqlite3odbc.so;timeout=3;Timeout=99", 0s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 3},
        LockWaitCase{"NoTimeout", "DRIVER=/x/libsqlite3odbc.so;Database=/d.mdb", 0s,
                     "DRIVER=/x/libsqlite3odbc.so;Database=/d.mdb", 0},
        LockWaitCase{"UnclosedBrace", "DRIVER=/x/libsqlite3odbc.so;Timeout=300;Database={/d;b", 0s,
                     "DRIVER=/x/libsqlite3odbc.so;Database={/d;b};Timeout=1", 300},
        LockWaitCase{"TimeoutOfOne", "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 0s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 1},
        LockWaitCase{"NotANumber", "DRIVER=/x/libsqlite3odbc.so;Timeout=10s", 0s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=10s", 0},
        LockWaitCase{"MariaDbDriver", "DRIVER=/x/libmaodbc.so;Timeout=10000", 0s,
                     "DRIVER=/x/libmaodbc.so;Timeout=10000", 0},
        // An answer wait where the string gives no Timeout, or one of 0, is the Timeout.
        LockWaitCase{"WaitWithoutTimeout", "DRIVER=/x/libsqlite3odbc.so;Database=/d.mdb", 30s,
                     "DRIVER=/x/libsqlite3odbc.so;Database=/d.mdb;Timeout=1", 30000},
        LockWaitCase{"WaitWithTimeoutZero", "DRIVER=/x/libsqlite3odbc.so;Timeout=0", 30s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 30000},
        LockWaitCase{"WaitWithNotANumber", "DRIVER=/x/libsqlite3odbc.so;Timeout=10s", 30s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 30000},
        // A configured Timeout holds, within the answer wait.
        LockWaitCase{"TimeoutWithinTheWait", "DRIVER=/x/libsqlite3odbc.so;Timeout=10000", 11s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 10000},
        LockWaitCase{"TimeoutHeldToTheWait", "DRIVER=/x/libsqlite3odbc.so;Timeout=10000", 2s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 2000},
        LockWaitCase{"WaitWithTimeoutOfOne", "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 30s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 1},
        LockWaitCase{"WaitOnMariaDbDriver", "DRIVER=/x/libmaodbc.so", 30s, "DRIVER=/x/libmaodbc.so",
                     0},
        // The longest Timeout and answer wait: a day, however they are written.
        LockWaitCase{"LongMaxTimeout", "DRIVER=/x/libsqlite3odbc.so;Timeout=9223372036854775807",
                     0s, "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 86400000},
        LockWaitCase{"LongestWait", "DRIVER=/x/libsqlite3odbc.so", std::chrono::seconds::max(),
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=1", 86400000},
        LockWaitCase{"BelowLongMinTimeout",
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=-9223372036854775809", 0s,
                     "DRIVER=/x/libsqlite3odbc.so;Timeout=-9223372036854775809", 0}),
    [](const ::testing::TestParamInfo<LockWaitCase>& info) { return info.param.name; });

// A Timeout (milliseconds) and a READ_TIMEOUT (seconds) as written, and the wait each gives: held
// to a day, never wrapped, and never "none" for a number too long for a long.
struct BoundCase {
    const char* name;
    const char* written;
    long timeoutMs;
    long readTimeoutSeconds;
};

std::ostream& operator<<(std::ostream& out, const BoundCase& c) {
    return out << c.name;
}

class WaitBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(WaitBoundTest, AWaitIsHeldToADay) {
    const std::string written = GetParam().written;
    EXPECT_EQ(ConfiguredTimeoutMilliseconds(std::string(kSqlite) + ";Timeout=" + written),
              GetParam().timeoutMs);
    EXPECT_EQ(ReadTimeoutSeconds("DRIVER=/x/libmaodbc.so;READ_TIMEOUT=" + written),
              GetParam().readTimeoutSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WaitBoundTest,
    ::testing::Values(BoundCase{"Plain", "1500", 1500, 1500}, BoundCase{"Zero", "0", 0, 0},
                      BoundCase{"Empty", "", 0, 0}, BoundCase{"Negative", "-5", 0, 0},
                      BoundCase{"NotANumber", "10s", 0, 0}, BoundCase{"LeadingSpace", " 5", 0, 0},
                      BoundCase{"LeadingZeros", "00000000000000000000000000001000", 1000, 1000},
                      BoundCase{"JustInsideADayOfSeconds", "86399", 86399, 86399},
                      BoundCase{"ADayOfSeconds", "86400", 86400, 86400},
                      BoundCase{"JustBeyondADayOfSeconds", "86401", 86401, 86400},
                      BoundCase{"JustInsideADayOfMilliseconds", "86399999", 86399999, 86400},
                      BoundCase{"ADayOfMilliseconds", "86400000", 86400000, 86400},
                      BoundCase{"JustBeyondADayOfMilliseconds", "86400001", 86400000, 86400},
                      BoundCase{"TenQuadrillion", "10000000000000000", 86400000, 86400},
                      BoundCase{"LongMax", "9223372036854775807", 86400000, 86400},
                      BoundCase{"BeyondLongMax", "9223372036854775808", 86400000, 86400},
                      BoundCase{"ThirtyEightNines", "99999999999999999999999999999999999999",
                                86400000, 86400},
                      BoundCase{"LongMin", "-9223372036854775808", 0, 0},
                      BoundCase{"BelowLongMin", "-9223372036854775809", 0, 0}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

// The statement time limit of a MariaDB session: the whole Timeout, inside the driver's read
// timeout with room for the server's cancel; none on a connection given no wait.
TEST(StatementTimeLimitTest, TheTimeoutWithinTheReadTimeout) {
    EXPECT_EQ(StatementTimeLimitMilliseconds(2, 1000), 1000);
    EXPECT_EQ(StatementTimeLimitMilliseconds(1, 1000), 750) << "the read timeout bounds it";
    EXPECT_EQ(StatementTimeLimitMilliseconds(30, 0), 29750) << "no Timeout: the read timeout's";
    EXPECT_EQ(StatementTimeLimitMilliseconds(0, 1000), 0) << "no read timeout, no limit";
    EXPECT_EQ(StatementTimeLimitMilliseconds(86400, 0), 86399750);
    EXPECT_EQ(StatementTimeLimitMilliseconds(86401, 0), 86399750);
    EXPECT_EQ(StatementTimeLimitMilliseconds(LONG_MAX, 0), 86399750);
    EXPECT_EQ(StatementTimeLimitMilliseconds(LONG_MAX, LONG_MAX), 86399750);
    EXPECT_EQ(StatementTimeLimitMilliseconds(LONG_MIN, LONG_MAX), 0);
}

TEST(AnswerWaitForTest, LeavesTheServersCancelRoomBeforeTheDriverGivesUp) {
    EXPECT_EQ(AnswerWaitFor(1), 1s);
    EXPECT_EQ(AnswerWaitFor(750), 1s);
    EXPECT_EQ(AnswerWaitFor(751), 2s);
    EXPECT_EQ(AnswerWaitFor(1000), 2s);
    EXPECT_EQ(AnswerWaitFor(30000), 31s);
    EXPECT_EQ(AnswerWaitFor(86399750), 86400s);
    EXPECT_EQ(AnswerWaitFor(86400000), 86400s) << "held to a day";
    EXPECT_EQ(AnswerWaitFor(LONG_MAX), 86400s);
}

// An odbc.ini of the test's own, as the user's data sources ($ODBCINI) for the test's time.
class DataSourceWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("vpx-waits-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream ini(folder_ / "odbc.ini");
        const char* sqlite = "Driver=/x/libsqlite3odbc.so\nDatabase=/d.mdb\n";
        const char* maria = "Driver=/x/libmaodbc.so\nSOCKET=/s\n";
        ini << "[acc_none]\n"
            << sqlite << "[acc_zero]\n"
            << sqlite << "Timeout=0\n"
            << "[acc_10000]\n"
            << sqlite << "Timeout=10000\n"
            << "[acc_huge]\n"
            << sqlite << "Timeout=9223372036854775807\n"
            << "[maria_none]\n"
            << maria << "[maria_1000]\n"
            << maria << "Timeout=1000\n"
            << "[maria_both]\n"
            << maria << "READ_TIMEOUT=2\nTimeout=1000\n"
            << "[maria_huge_read]\n"
            << maria << "READ_TIMEOUT=10000000000000000\nTimeout=1000\n"
            << "[maria_huge]\n"
            << maria << "Timeout=99999999999999999999\n";
        const char* previous = std::getenv("ODBCINI");
        previous_ = previous ? previous : "";
        hadPrevious_ = previous != nullptr;
        ::setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    }
    void TearDown() override {
        if (hadPrevious_) {
            ::setenv("ODBCINI", previous_.c_str(), 1);
        } else {
            ::unsetenv("ODBCINI");
        }
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// What a test run's connection (opened with DataSourceAnswerWait) gets from each data source:
// the SQLite session's busy timeout, or the MariaDB statement limit; and a connection opened
// without a wait (the compiler's, an administration dialog's) gets no statement limit.
TEST_F(DataSourceWaitTest, ATestRunWaitsTheTimeoutElseThirtySeconds) {
    struct Case {
        const char* dsn;
        std::chrono::seconds answerWait;
        long fileWaitMs;
        long limitMs;
    };
    const Case cases[] = {
        {"acc_none", 30s, 30000, 0},         {"acc_zero", 30s, 30000, 0},
        {"acc_10000", 11s, 10000, 0},        {"acc_huge", 86400s, 86400000, 0},
        {"maria_none", 30s, 0, 29750},       {"maria_1000", 2s, 0, 1000},
        {"maria_both", 2s, 0, 1000},         {"maria_huge_read", 2s, 0, 1000},
        {"maria_huge", 86400s, 0, 86399750}, {"no_such_source", 30s, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsn);
        const std::string given = std::string("DSN=") + c.dsn + ";UID=u;PWD=p";
        const std::chrono::seconds wait = vpx::odbc::DataSourceAnswerWait(c.dsn);
        EXPECT_EQ(wait, c.answerWait);
        EXPECT_EQ(StatementFileWaitMilliseconds(given, wait), c.fileWaitMs);
        const std::string used = WithDriverAnswerWait(WithDriverLockWait(given, wait), wait);
        EXPECT_EQ(StatementTimeLimitMilliseconds(ReadTimeoutSeconds(used),
                                                 ConfiguredTimeoutMilliseconds(given)),
                  c.limitMs)
            << used;
        const std::string unwaited = WithDriverAnswerWait(WithDriverLockWait(given, 0s), 0s);
        EXPECT_EQ(ReadTimeoutSeconds(unwaited), 0) << "a connection given no wait has no limit";
    }
}

}  // namespace
}  // namespace vpx::odbc::detail
