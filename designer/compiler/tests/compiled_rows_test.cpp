// Removal of an application's compiled rows and the look-up of its id, on every engine.
#include "vpx/compiler/compiled_rows.h"

#include <gtest/gtest.h>

#include "config_rows.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"

namespace vpx::compiler {
namespace {

constexpr const char* ServerMessage =
    "Unable to connect to database server. Please make sure that your database server is "
    "initialised.";

class CompiledRows : public testing::ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AddApp({.id = 7, .name = "Weather", .keyword = "weather"});
        AddApp({.id = 8, .name = "Weather's twin", .keyword = "twin"});
    }

    void ExpectRows(int appId, long states, long transitions, long columns) {
        EXPECT_EQ(Count("States", appId), states) << "app " << appId;
        EXPECT_EQ(Count("State_Transition", appId), transitions) << "app " << appId;
        EXPECT_EQ(Count("Stored_Columns", appId), columns) << "app " << appId;
    }
};

TEST_P(CompiledRows, DeletesOnlyTheCurrentApplicationsRowsAndReadsItsId) {
    document::CurrentAppName = "Weather";
    int appId = 0;
    EXPECT_EQ(DeleteCompiledRows(appId), 1);
    EXPECT_EQ(appId, 7);
    ExpectRows(7, 0, 0, 0);
    ExpectRows(8, 2, 1, 1);
    EXPECT_EQ(DeleteCompiledRows(appId), 1) << "a second run finds nothing and still succeeds";
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

TEST_P(CompiledRows, NamesReachTheStatementsOnlyAsValues) {
    document::CurrentAppName = "Weather's twin";
    EXPECT_EQ(GetApplicationId(), 8);
    EXPECT_EQ(DeleteStateRows(), 1);
    EXPECT_EQ(DeleteTransitionRows(), 1);
    EXPECT_EQ(DeleteStoredColumnRows(), 1);
    ExpectRows(8, 0, 0, 0);
    ExpectRows(7, 2, 1, 1);
    document::CurrentAppName = "x' or '1'='1";
    EXPECT_EQ(GetApplicationId(), -1);
    EXPECT_EQ(DeleteStateRows(), 1);
    ExpectRows(7, 2, 1, 1);
}

TEST_P(CompiledRows, UnregisteredApplicationHasNothingToDelete) {
    document::CurrentAppName = "Traffic";
    int appId = 42;
    EXPECT_EQ(DeleteCompiledRows(appId), 1);
    EXPECT_EQ(appId, 42) << "an unsaved document keeps its id";
    ExpectRows(7, 2, 1, 1);
}

TEST_P(CompiledRows, StatementFailureStopsAtTheFirstDeletion) {
    odbc::fault::Scope scope;
    // Opening prepares the session with statements of its own; the delete is the call's last.
    document::CurrentAppName = "Nobody";
    odbc::fault::FailAt(1000, "SQLExecDirect");
    ASSERT_EQ(DeleteStateRows(), 1);
    const long statements = odbc::fault::CallCount();
    document::CurrentAppName = "Weather";
    odbc::fault::FailAt(statements, "SQLExecDirect");
    ASSERT_EQ(DeleteStateRows(), 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error Executing the Query."});
    EXPECT_EQ(messages.shown().at(0).caption, "VPX Statewright");
    EXPECT_EQ(DeleteTransitionRows(), 1) << "the failure does not stay";
    ExpectRows(7, 2, 0, 1);
}

TEST_P(CompiledRows, UnreachableDatabaseFailsEveryOperationWithTheServerMessage) {
    document::CurrentAppName = "Weather";
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                    document::UserDsnValue, "vpx_no_such_dsn"),
              registry::Status::Ok);
    EXPECT_EQ(GetApplicationId(), -1);
    EXPECT_EQ(DeleteStateRows(), 0);
    EXPECT_EQ(DeleteTransitionRows(), 0);
    EXPECT_EQ(DeleteStoredColumnRows(), 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>(4, ServerMessage));
}

INSTANTIATE_TEST_SUITE_P(Engines, CompiledRows,
                         ::testing::Values(std::string("Oracle"), std::string("SQL Server"),
                                           std::string("Access")),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::compiler
