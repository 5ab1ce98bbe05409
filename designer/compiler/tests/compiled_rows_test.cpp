// Removal of an application's compiled rows and the look-up of its id, on every engine.
#include "vpx/compiler/compiled_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "config_rows.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry.h"

namespace vpx::compiler {
namespace {

// The exact text the test expects shown once when the configured data source cannot be reached.
constexpr const char* ServerMessage =
    "Unable to connect to database server. Please make sure that your database server is "
    "initialised.";

// Adds two applications: 7 named "Weather", and 8, whose name begins with the same word and holds
// an apostrophe. Removal and look-up by 7's id or exact name must leave 8 untouched.
class CompiledRows : public testing::ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        // Returns early when the base fixture skipped the engine or failed, so AddApp never runs
        // without a usable database.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AddApp({.id = 7, .name = "Weather", .keyword = "weather"});
        AddApp({.id = 8, .name = "Weather's twin", .keyword = "twin"});
    }

    // Checks all three compiled tables by id. The message names the app, so a failure shows which
    // application's counts were wrong.
    void ExpectRows(int appId, long states, long transitions, long columns) {
        EXPECT_EQ(Count("States", appId), states) << "app " << appId;
        EXPECT_EQ(Count("State_Transition", appId), transitions) << "app " << appId;
        EXPECT_EQ(Count("Stored_Columns", appId), columns) << "app " << appId;
    }
};

TEST_P(CompiledRows, DeletesOnlyTheGivenApplicationsRows) {
    odbc::Connection db = Connect();
    DeleteCompiledRowsOf(db, 7);
    ExpectRows(7, 0, 0, 0);
    // The counts application 8 is expected to keep, checked before and after application 7's rows
    // are removed.
    ExpectRows(8, 2, 1, 1);
    // A second removal finds no rows and must neither throw nor touch application 8.
    DeleteCompiledRowsOf(db, 7);  // nothing left: still no error
    ExpectRows(8, 2, 1, 1);
}

TEST_P(CompiledRows, IdIsFoundByTheExactNameOnly) {
    // A twin whose name differs only in letter case: engines whose name column ignores case
    // return both rows for either name.
    const bool twins = engine() != "Oracle";  // the name column is unique there
    if (twins) {
        AddApp({.id = 9, .name = "WEATHER", .keyword = "loud"});
    }
    odbc::Connection db = Connect();
    EXPECT_EQ(ApplicationIdOn(db, "Weather"), 7);
    // Without twins no row 9 exists, so "WEATHER" must find nothing there.
    EXPECT_EQ(ApplicationIdOn(db, "WEATHER"),
              twins ? std::optional<std::int64_t>(9) : std::nullopt);
    EXPECT_EQ(ApplicationIdOn(db, "weather"), std::nullopt);
    // A name holding quotes and an always-true condition must find no id, as it would if the name
    // were compared as a value.
    EXPECT_EQ(ApplicationIdOn(db, "x' or '1'='1"), std::nullopt);
    // GetApplicationId reads the current name: "Weather's twin", with its apostrophe, gives 8. A
    // name with no row gives -1 and shows no message.
    document::CurrentAppName = "Weather's twin";
    EXPECT_EQ(GetApplicationId(), 8);
    document::CurrentAppName = "Traffic";
    EXPECT_EQ(GetApplicationId(), -1);
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

// Another designer's transaction holds the application's row, changes it and commits while
// a transaction waits to lock it by name: what the waiting one finds once it holds the lock.
TEST_P(CompiledRows, LockingByNameSeesWhatTheTransactionItWaitedForCommitted) {
    if (engine() == "Access") {
        GTEST_SKIP() << "the Access file has one writer at a time: nothing waits on a row";
    }
    struct Case {
        const char* name;
        std::vector<std::string> change;
        std::optional<std::int64_t> found;
    };
    const std::string insertApp =
        "insert into SMS_Application (App_id, App_name, App_Db_Id, App_KeyWord, App_Status, "
        "Compiled, Access_Mode) values (";
    // Each case's change, and the id the waiting lock must then return: nothing after a deletion
    // or rename, the new row 9 when another row took the name, and 7 when only the status changed.
    const Case cases[] = {
        {"deleted",
         {"delete from States where App_id = 7", "delete from State_Transition where App_id = 7",
          "delete from Stored_Columns where App_Id = 7",
          "delete from SMS_Application where App_id = 7"},
         std::nullopt},
        {"renamed", {"update SMS_Application set App_name = 'Climate' where App_id = 7"},
         std::nullopt},
        {"registered anew",
         {"update SMS_Application set App_name = 'Old weather' where App_id = 7",
          insertApp + "9, 'Weather', 7, 'weather2', 'e', 'n', 0)"},
         9},
        {"disabled", {"update SMS_Application set App_Status = 'd' where App_id = 7"}, 7},
    };
    // Each case starts from application 7 as added in SetUp; the reset at the end of the loop
    // restores it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        odbc::Connection other = Connect();
        other.beginTrans();
        LockApplicationRow(other, 7);
        for (const std::string& statement : c.change) {
            other.execute(statement);
        }
        odbc::Connection db = Connect();
        db.beginTrans();
        std::future<std::optional<std::int64_t>> locked =
            std::async(std::launch::async, [&] { return LockApplicationNamed(db, "Weather"); });
        // The commit comes only after the lock is seen blocked behind `other`. Otherwise the lock
        // could run after the commit and never wait at all.
        const bool waiting = SeeWaitingFor(other);
        other.commitTrans();
        EXPECT_TRUE(waiting) << "the lock was not seen waiting";
        // get() blocks until the waiting lock returns, which it can only do after the commit
        // above.
        EXPECT_EQ(locked.get(), c.found);
        db.rollback();
        // A fresh connection removes whatever the case left, including row 9 of "registered anew",
        // then re-adds application 7 for the next case.
        odbc::Connection reset = Connect();
        DeleteCompiledRowsOf(reset, 7);
        reset.execute("delete from SMS_Application where App_id in (7, 9)");
        reset.execute("delete from SMS_App_DataBase where App_Db_Id = 7");
        AddApp({.id = 7, .name = "Weather", .keyword = "weather"});
    }
}

// The tests' look for a transaction waiting on another's lock sees it while another client
// reads the engine's transaction views every 50 ms, as a test run beside it may: the server
// renews those views only once nobody has read them for 100 ms.
TEST_P(CompiledRows, AWaitIsSeenWhileAnotherClientReadsTheTransactionViews) {
    if (engine() == "Access") {
        GTEST_SKIP() << "the Access file has one writer at a time: nothing waits on a row";
    }
    std::atomic<bool> reading{true};
    // Keeps a separate admin connection polling the transaction view every 50 ms for the whole
    // wait.
    std::thread reader([&] {
        odbc::Connection admin;
        admin.open(odbc::testing::TestDb::AdminConnectionString(odbc::Dialect::SqlServer));
        while (reading) {
            admin.query("select count(*) from information_schema.innodb_trx", {},
                        odbc::Rewrite::AsWritten);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    odbc::Connection other = Connect();
    other.beginTrans();
    LockApplicationRow(other, 7);
    odbc::Connection db = Connect();
    db.beginTrans();
    std::future<void> locked =
        std::async(std::launch::async, [&] { LockApplicationRow(db, 7); });
    const auto start = std::chrono::steady_clock::now();
    const bool waiting = SeeWaitingFor(other);
    const auto seenAfter = std::chrono::steady_clock::now() - start;
    other.commitTrans();
    // The blocked lock returns once `other` commits. The waiting transaction is then rolled back
    // so that nothing stays held.
    locked.get();
    db.rollback();
    // The reader is stopped and joined before the expectations, so no thread outlives the test.
    reading = false;
    reader.join();
    EXPECT_TRUE(waiting) << "the lock was not seen waiting";
    EXPECT_LT(seenAfter, std::chrono::seconds(5));
}

TEST_P(CompiledRows, UnreachableDatabaseGivesNoIdWithTheServerMessage) {
    document::CurrentAppName = "Weather";
    // Points the designer's data source setting at a name no data source has, so the connection
    // inside GetApplicationId fails.
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                    document::UserDsnValue, "vpx_no_such_dsn"),
              registry::Status::Ok);
    EXPECT_EQ(GetApplicationId(), -1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{ServerMessage});
}

INSTANTIATE_TEST_SUITE_P(Engines, CompiledRows, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::compiler
