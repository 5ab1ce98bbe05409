// The server's reload signal: which column each source sets, and when the application's status
// decides, on every engine.
#include "vpx/compiler/reload_signal.h"

#include <gtest/gtest.h>

#include "config_rows.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/connection.h"

namespace vpx::compiler {
namespace {

// Run once per engine with two compiled applications: "On" enabled ('e') and "Off" disabled ('d').
class ReloadSignal : public testing::ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        // A skipped engine or a failed base setup leaves no database to seed.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AddApp({.id = 1, .name = "On", .keyword = "on", .status = 'e'});
        AddApp({.id = 2, .name = "Off", .keyword = "off", .status = 'd'});
    }

    // Empties all three signal columns so each case starts from "" and only its own write shows.
    void ResetReloadRow() {
        Connect().execute("update app_reload set reload = '', appkeyword = '', users = ''");
    }
};

TEST_P(ReloadSignal, EachSourceWritesItsColumnWhenItsConditionHolds) {
    struct Case {
        const char* source;
        const char* appName;
        const char* currentApp;
        const char* column;  // nullptr: nothing is written
        const char* value;
    };
    // Each case gives the source, the application it concerns, the current application, and the
    // one column expected to change with its value.
    const Case cases[] = {
        {"From Compile", "", "On", "reload", "true"},
        {"From Compile", "On", "Off", nullptr, nullptr},  // the current application decides
        {"From Delete Compiled Apps", "", "", "reload", "true"},
        {"From Enable or Disable Apps", "Off", "Off", "reload", "true"},
        {"Changes from Edit App Details", "On", "", "reload", "true"},
        {"Changes from Edit App Details", "Off", "On", nullptr, nullptr},
        {"Changes for App Keyword", "On", "", "appkeyword", "changed"},
        {"Changes for App Keyword", "Off", "", nullptr, nullptr},
        {"Changes for App Keyword", "Nobody", "", nullptr, nullptr},
        {"From Add User", "", "", "users", "edited"},
        {"From Delete User", "", "", "users", "edited"},
        {"from add user", "", "", nullptr, nullptr},  // sources are matched exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " / " + c.appName);
        ResetReloadRow();
        // Set before each call since some cases differ only in it, e.g. "From Compile" writes
        // reload with current "On" but nothing with current "Off".
        document::CurrentAppName = c.currentApp;
        // The call returns 1 in every case, including those that write nothing.
        EXPECT_EQ(SignalServerReload(c.source, c.appName), 1);
        // All three columns are checked so a write to the wrong column also fails.
        for (const char* column : {"reload", "appkeyword", "users"}) {
            bool written = c.column != nullptr && std::string(c.column) == column;
            EXPECT_EQ(Reload(column), written ? c.value : "") << column;
        }
        // After each call the shared connection exists but is closed.
        ASSERT_TRUE(document::ConfigDatabase());
        EXPECT_FALSE(document::ConfigDatabase()->isOpen())
            << "the shared connection is closed after";
    }
    // No case, not even an unmatched source, shows a message.
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

TEST_P(ReloadSignal, UpdateJoinsTheTransactionItsOwnerHolds) {
    odbc::Connection* shared = document::OpenConfigDatabase();
    ASSERT_NE(shared, nullptr);
    shared->beginTrans();
    // The update runs inside the shared connection's open transaction, so the rollback below
    // removes it.
    UpdateAppReload("true");
    EXPECT_TRUE(shared->inTransaction()) << "the owner's transaction stays open";
    shared->rollback();
    EXPECT_EQ(Reload("reload"), "") << "the owner's rollback undoes the update";
    // With no transaction open, the update commits on its own and a separate connection sees it.
    SignalServerReload(FromAddUser, "");
    EXPECT_EQ(Reload("users"), "edited") << "without an owner the update commits itself";
    document::ReleaseConfigDatabase();
}

TEST_P(ReloadSignal, FailedUpdateIsShownAndLeavesTheRow) {
    // Without the table the update fails.
    Connect().execute("drop table App_Reload");
    SignalServerReload(FromEnableOrDisableApps, "");
    // Exactly one message is shown; only its caption and that its text is not blank are checked.
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
    EXPECT_NE(messages.shown()[0].text.find_first_not_of(' '), std::string::npos);
    ASSERT_TRUE(document::ConfigDatabase());
    // The failure leaves no transaction open on the shared connection.
    EXPECT_FALSE(document::ConfigDatabase()->inTransaction());
}

// Every test runs once per engine from AllEngines, named by EngineTestName.
INSTANTIATE_TEST_SUITE_P(Engines, ReloadSignal, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::compiler
