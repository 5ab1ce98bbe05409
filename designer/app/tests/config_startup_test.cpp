#include "vpx/app/config_startup_environment.h"

#include <fstream>

#include "config_db_fixture.h"
#include "vpx/ui/message.h"

using namespace vpx::app;
using vpx::ui::ScriptedMessages;

namespace {

class StartupOnSqlite : public PrivateConfigDatabase {};

TEST_F(StartupOnSqlite, RecordedDatabasePassesAndHoldsTheInstanceLock) {
    Record();
    ScriptedMessages messages;
    ConfigStartupEnvironment env;
    EXPECT_FALSE(RunStartupChecks(env).has_value())
        << (messages.shown().empty() ? "" : messages.texts().front());
    EXPECT_TRUE(env.instanceLock().held());
    FinishStartup(env);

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
    std::filesystem::remove(database_);
    std::ofstream{database_}.flush();  // an empty database: it opens, but holds no tables
    ScriptedMessages messages;
    ConfigStartupEnvironment env;
    auto failure = RunStartupChecks(env);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, StartupStep::Probe);
    EXPECT_EQ(failure->message, "Unable to connect to VPX database. Please run VPX Schemion.");
}

}  // namespace
