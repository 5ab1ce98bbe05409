/*
 * Runs RunStartupChecks against the private SQLite configuration database. Each test checks which
 * StartupStep fails, the message shown, and whether the instance lock is held. ScriptedMessages
 * captures the messages that the checks would show. The cases are: a recorded database passes and
 * a second environment is then refused; nothing recorded fails at ReadConfigDsn; an unknown source
 * fails at Connect; a tableless database fails at Probe; an unreadable registry hive is reported
 * by its file and left unchanged.
 */
#include "vpx/app/config_startup_environment.h"

#include <fstream>
#include <string>
#include <string_view>

#include "config_db_fixture.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/ui/message.h"

using namespace vpx::app;
using vpx::ui::ScriptedMessages;

namespace {

class StartupOnSqlite : public PrivateConfigDatabase {};

TEST_F(StartupOnSqlite, RecordedDatabasePassesAndHoldsTheInstanceLock) {
    Record();
    ScriptedMessages messages;
    ConfigStartupEnvironment env;
    // The streamed text prints the first captured message, so an unexpected failure shows its
    // reason.
    EXPECT_FALSE(RunStartupChecks(env).has_value())
        << (messages.shown().empty() ? "" : messages.texts().front());
    EXPECT_TRUE(env.instanceLock().held());
    FinishStartup(env);

    // The first environment is still alive and holds the lock, so this second run fails on the
    // instance check.
    ConfigStartupEnvironment second;
    auto failure = RunStartupChecks(second);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message,
              "An instance of Statewright is already running.Unable to run another instance.");
}

TEST_F(StartupOnSqlite, NothingRecordedSendsTheUserToSchemion) {
    ScriptedMessages messages;
    ConfigStartupEnvironment env;
    auto failure = RunStartupChecks(env);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, StartupStep::ReadConfigDsn);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{
                  "Unable to locate VPX database connection details. Please run VPX Schemion."});
    EXPECT_FALSE(env.instanceLock().held()) << "no lock is taken before the database answered";
}

TEST_F(StartupOnSqlite, UnknownDataSourceCannotConnect) {
    // odbc.ini defines no section by this name, so the DSN read succeeds but the connection fails.
    Record("NoSuchSource");
    ScriptedMessages messages;
    ConfigStartupEnvironment env;
    auto failure = RunStartupChecks(env);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, StartupStep::Connect);
    EXPECT_EQ(failure->message, "Unable to connect to VPX database. Please run VPX Schemion.");
}

TEST_F(StartupOnSqlite, DatabaseWithoutTablesFailsTheProbe) {
    Record();
    // The data source still names this path, so removing the file and recreating it as zero bytes
    // keeps Connect working while the tables disappear.
    std::filesystem::remove(database_);
    std::ofstream{database_}.flush();  // an empty database: it opens, but holds no tables
    ScriptedMessages messages;
    ConfigStartupEnvironment env;
    auto failure = RunStartupChecks(env);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, StartupStep::Probe);
    EXPECT_EQ(failure->message, "Unable to connect to VPX database. Please run VPX Schemion.");
}

// A store that cannot be read, in either hive, does not read as empty: the user is told which
// file cannot be used at the first check instead of being sent to record the configuration
// again, and the file stays as it was. The environment's own read of the data source name says
// the same when its hive fails after that check.
TEST_F(StartupOnSqlite, ARegistryStoreThatCannotBeReadIsReportedWithItsFileAndLeftAlone) {
    namespace hives = vpx::registry::testing;
    const hives::ScopedBusyTimeout busyWait;
    // Every pairing of hive file and fault is run. SCOPED_TRACE labels each failure with the pair
    // so the failing case can be identified.
    for (const char* file : {"local_machine.sqlite", "current_user.sqlite"}) {
        for (hives::HiveFault fault : hives::kHiveFaults) {
            SCOPED_TRACE(std::string(file) + ", " + hives::HiveFaultName(fault));
            const std::filesystem::path hive = dir_ / "registry" / file;
            // Both hive files are deleted so each case starts from fresh stores. Record then
            // rewrites the local-machine values, and the CurrentUser write gives the other hive
            // content before one file is spoiled.
            for (const char* each : {"local_machine.sqlite", "current_user.sqlite"}) {
                std::filesystem::remove_all(dir_ / "registry" / each);
            }
            Record();
            ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::CurrentUser, "Software\\X",
                                                 "v", "x"),
                      vpx::registry::Status::Ok);
            // The spoiled hive stays faulty for the rest of this iteration. Its Report text must
            // appear in the single error message shown.
            const hives::SpoiledHive spoiled(hive, fault);
            ScriptedMessages messages;
            ConfigStartupEnvironment env;
            auto failure = RunStartupChecks(env);
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->step, StartupStep::ReadConfigDsn);
            ASSERT_EQ(messages.texts().size(), 1u);
            EXPECT_NE(messages.texts()[0].find(spoiled.Report()), std::string::npos)
                << messages.texts()[0];
            EXPECT_EQ(messages.shown()[0].icon, vpx::ui::Icon::Error);
            EXPECT_FALSE(env.instanceLock().held());
            // Record writes the data source name to the local-machine hive, so only that fault is
            // also checked through a direct ConfigDsn call, which must throw StoreError carrying
            // the same report.
            if (std::string_view(file) == "local_machine.sqlite") {
                try {
                    env.ConfigDsn();
                    ADD_FAILURE() << "a store that cannot be read gave a data source name";
                } catch (const vpx::registry::StoreError& error) {
                    EXPECT_NE(std::string(error.what()).find(spoiled.Report()), std::string::npos)
                        << error.what();
                }
            }
            // Neither the checks nor ConfigDsn may have written to the spoiled file.
            EXPECT_TRUE(spoiled.Untouched());
        }
    }
}

}  // namespace
