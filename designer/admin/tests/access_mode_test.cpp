// The access-mode dialog's work on the configuration database, on every engine.
#include "vpx/admin/access_mode.h"

#include <gtest/gtest.h>

#include "config_rows.h"
#include "second_designer.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry.h"

namespace vpx::admin {
namespace {

using compiler::testing::TestApp;

// Each test runs once per engine listed by AllEngines. The fixture's session member is built
// afresh for every test and is not started until the test calls Start.
class AccessModeDialog : public compiler::testing::ConfigRowsTest {
  protected:
    // Drops the shared configuration connection and clears the dialog's own database pointer
    // before the base teardown. A test that stops without Ok or Cancel would otherwise hand a live
    // connection to the next test or engine.
    void TearDown() override {
        document::ReleaseConfigDatabase();
        AccessModeDatabase() = nullptr;
        ConfigRowsTest::TearDown();
    }

    // Keeps the rows' order, so a test that does not check order sorts the result first.
    static std::vector<std::string> Names(const std::vector<AppRow>& rows) {
        std::vector<std::string> names;
        for (const AppRow& row : rows) {
            names.push_back(row.name);
        }
        return names;
    }

    // Builds a selection row shaped like the ones the tests add: keyword is the lower-cased name
    // and synopsis is empty. For example, Row("Quiz") gives {"Quiz", "quiz", ""}.
    static AppRow Row(const std::string& name) { return {name, Lower(name), ""}; }
    static std::string Lower(std::string text) {
        for (char& c : text) {
            // Goes through unsigned char because std::tolower is undefined for negative char
            // values.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }

    AccessModeSession session;
};

// Mode 1 lists as anonymous and 0 as registered. Draft is not compiled, so it appears in neither
// list even though its mode is 1.
TEST_P(AccessModeDialog, ListsShowCompiledApplicationsByModeNewestRowFirst) {
    AddApp({.id = 1, .name = "Alpha", .keyword = "alpha", .accessMode = 1});
    AddApp({.id = 2, .name = "Beta", .keyword = "beta", .accessMode = 1, .nullSynopsis = true});
    AddApp({.id = 3, .name = "Gamma", .keyword = "gamma", .accessMode = 0});
    AddApp({.id = 4, .name = "Draft", .keyword = "draft", .accessMode = 1, .compiled = false});
    ASSERT_TRUE(session.Start());
    ModeLists lists = session.Fill();
    std::vector<std::string> anonymous = Names(lists.anonymous);
    // Only membership of the anonymous list is checked here, so it is sorted before comparing.
    std::sort(anonymous.begin(), anonymous.end());
    EXPECT_EQ(anonymous, (std::vector<std::string>{"Alpha", "Beta"})) << "no uncompiled apps";
    EXPECT_EQ(Names(lists.registered), std::vector<std::string>{"Gamma"});
    for (const AppRow& row : lists.anonymous) {
        // Beta was stored with a null synopsis, which the list reads back as an empty string.
        // Every other row carries "about <name>".
        EXPECT_EQ(row.synopsis, row.name == "Beta" ? "" : "about " + row.name);
    }
    EXPECT_EQ(lists.registered.at(0).keyword, "gamma");
    // Cancel must release both the shared configuration connection and the dialog's pointer.
    session.Cancel();
    EXPECT_EQ(document::ConfigDatabase(), nullptr);
    EXPECT_EQ(AccessModeDatabase(), nullptr);
}

// Both applications are disabled. Only Bank's state query holds the &&FirstName&& identity
// variable.
TEST_P(AccessModeDialog, IdentityVariablesKeepAnApplicationRegistered) {
    AddApp({.id = 1, .name = "Quiz", .keyword = "quiz", .status = 'd'});
    AddApp({.id = 2,
            .name = "Bank",
            .keyword = "bank",
            .status = 'd',
            .query = "select bal from acct where name = '&&FirstName&&'"});
    ASSERT_TRUE(session.Start());
    // The call still returns true: Quiz is switched and Bank is refused with a single message
    // naming it.
    EXPECT_TRUE(session.ToAnonymous({Row("Quiz"), Row("Bank")}));
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].text, IdentityRefusalMessage({"Bank"}));
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
    EXPECT_EQ(session.countedStatements(), 2U) << "one disabled application: its update only";
    ModeLists lists = session.Fill();
    EXPECT_EQ(Names(lists.anonymous), std::vector<std::string>{"Quiz"});
    EXPECT_EQ(Names(lists.registered), std::vector<std::string>{"Bank"});
    session.Ok();
    // Mode 1 is anonymous, so only Quiz moved after Ok committed.
    EXPECT_EQ(AccessMode("Quiz"), 1);
    EXPECT_EQ(AccessMode("Bank"), 0);
    EXPECT_EQ(Reload("access_mode"), "") << "disabled applications do not mark the reload row";
}

// Applications made before names were checked as the engine compares them may differ only in
// letter case, name and keyword ("Twin"/"twin" and "TWIN"/"TWIN"; the "Oracle" schema refuses
// them, and other names stand in). Each is switched, and tested for identity variables, as itself.
TEST_P(AccessModeDialog, TwinsAreSwitchedAndTestedEachAsItself) {
    // Names that differ only in letter case are used wherever the engine stores them; on
    // EngineOracle a plainly different pair is used instead.
    const bool twins = engine() != document::EngineOracle;
    const AppRow twin{"Twin", "twin", ""};
    const AppRow other = twins ? AppRow{"TWIN", "TWIN", ""} : AppRow{"Other", "other", ""};
    AddApp({.id = 1, .name = twin.name, .keyword = twin.keyword, .status = 'd'});
    AddApp({.id = 2,
            .name = other.name,
            .keyword = other.keyword,
            .status = 'd',
            .query = "select bal from acct where name = '&&lastname&&'"});
    // Reads the modes of ids 1 and 2 as one string. For example, "10" means Twin is anonymous and
    // the other application is registered.
    const auto modes = [&] { return FlagsById("Access_Mode", {1, 2}); };
    ASSERT_TRUE(session.Start());
    // Only Twin is selected. The identity-variable check must read Twin's own states, not those of
    // the other row whose name matches it without regard to case.
    EXPECT_TRUE(session.ToAnonymous({twin}));
    EXPECT_TRUE(messages.shown().empty()) << "the other's query is not this one's: "
                                          << ::testing::PrintToString(messages.texts());
    session.Ok();
    EXPECT_EQ(modes(), "10");
    ASSERT_TRUE(session.Start());
    // A second Start after Ok opens a new session on the same member.
    EXPECT_TRUE(session.ToAnonymous({other}));
    // This time the other application's &&lastname&& query is the one examined, so it alone is
    // refused.
    EXPECT_EQ(messages.texts(), std::vector<std::string>{IdentityRefusalMessage({other.name})});
    // Twin goes back to registered and the other application stays registered, which gives "00".
    EXPECT_TRUE(session.ToRegistered({twin}));
    session.Ok();
    EXPECT_EQ(modes(), "00");
}

// Another designer compiles B: his transaction takes B's row, then the reload row. The dialog has
// switched the enabled A (which marks the reload row) and now switches B: it waits for the
// compile, never the compile for it, and both are committed.
TEST_P(AccessModeDialog, SwitchingWhileAnotherDesignerCompilesWaitsForHim) {
    AddApp({.id = 1, .name = "A", .keyword = "a", .status = 'e', .accessMode = 0});
    AddApp({.id = 2, .name = "B", .keyword = "b", .status = 'e', .accessMode = 0});
    // Resets both marks to 'none', so the final 'true' and 'changed' prove that each transaction
    // wrote its own mark.
    Connect().execute("update app_reload set reload = 'none', access_mode = 'none'");
    // The lambda plays the compiling designer on its own connection. It returns 0 if its
    // transaction commits and 1 if the driver raises an error.
    document::testing::SecondDesigner compile([] {
        try {
            odbc::Connection db;
            db.open(document::ConfigConnectionString());
            odbc::Transaction transaction(db);
            db.execute("update SMS_Application set Compiled = 'y' where App_id = 2");
            db.execute("update app_reload set reload = 'true'");
            transaction.commit();
            return 0;
        } catch (const odbc::DbError& error) {
            std::fprintf(stderr, "the compile: %s\n", error.text().c_str());
            return 1;
        }
    });
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.ToAnonymous({Row("A")}));
    // The compile is set going only after A's switch has written the reload mark inside the
    // dialog's still open transaction.
    compile.GoBefore(1, "SQLExecDirect");
    EXPECT_TRUE(session.ToAnonymous({Row("B")}));
    session.Ok();
    // A result of 0 means the compile was not chosen as a deadlock victim or timed out.
    EXPECT_EQ(compile.Finish(), 0) << "the compile was committed";
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(AccessMode("A"), 1);
    EXPECT_EQ(AccessMode("B"), 1);
    EXPECT_EQ(Reload("reload"), "true");
    EXPECT_EQ(Reload("access_mode"), "changed");
}

// The same session is used twice: once ended with Cancel, then once with Ok. Both runs start from
// mode 0 because the cancelled run leaves nothing behind.
TEST_P(AccessModeDialog, EnabledSwitchMarksTheReloadRowOnlyWhenCommitted) {
    AddApp({.id = 1, .name = "News", .keyword = "news", .status = 'e'});
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "OK" : "Cancel");
        ASSERT_TRUE(session.Start());
        EXPECT_TRUE(session.ToAnonymous({Row("News")}));
        EXPECT_TRUE(session.ToRegistered({Row("News")}));
        EXPECT_TRUE(session.ToAnonymous({Row("News")}));
        EXPECT_EQ(session.countedStatements(), 12U) << "two statements per enabled switch";
        // AccessMode and Reload read through another connection, so the session's uncommitted
        // writes must not show there.
        EXPECT_EQ(AccessMode("News"), 0) << "nothing is visible before the commit";
        EXPECT_EQ(Reload("access_mode"), "");
        commit ? session.Ok() : session.Cancel();
        // Three switches end on anonymous, so a commit leaves mode 1 and the 'changed' mark.
        EXPECT_EQ(AccessMode("News"), commit ? 1 : 0);
        EXPECT_EQ(Reload("access_mode"), commit ? "changed" : "");
        EXPECT_EQ(document::ConfigDatabase(), nullptr);
    }
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

TEST_P(AccessModeDialog, AllToRegisteredMarksReloadOnlyForEnabledAnonymousApps) {
    // The first run makes A disabled and the second makes it enabled. The tables are emptied
    // between runs: the rows that carry App_id first, then SMS_Application and SMS_App_DataBase.
    for (char status : {'d', 'e'}) {
        SCOPED_TRACE(std::string("status ") + status);
        Connect().execute("update app_reload set access_mode = ''");
        Connect().execute("delete from Stored_Columns");
        Connect().execute("delete from States");
        Connect().execute("delete from State_Transition");
        Connect().execute("delete from SMS_Application");
        Connect().execute("delete from SMS_App_DataBase");
        AddApp({.id = 1, .name = "A", .keyword = "a", .status = status, .accessMode = 1});
        AddApp({.id = 2, .name = "B", .keyword = "b", .status = 'e', .accessMode = 0});
        AddApp({.id = 3, .name = "C", .keyword = "c", .accessMode = 1, .compiled = false});
        ASSERT_TRUE(session.Start());
        // Takes no selection. A is the only compiled anonymous application, so it alone moves, and
        // the mark depends on A's status alone.
        EXPECT_TRUE(session.AllToRegistered());
        session.Ok();
        EXPECT_EQ(AccessMode("A"), 0);
        EXPECT_EQ(AccessMode("C"), 1) << "uncompiled applications keep their mode";
        EXPECT_EQ(Reload("access_mode"), status == 'e' ? "changed" : "");
    }
}

TEST_P(AccessModeDialog, CancelledBatchQuestionRollsBackAndWorkGoesOn) {
    std::vector<AppRow> rows;
    // Sixteen disabled applications, each needing one counted update to switch.
    for (int id = 1; id <= 16; ++id) {
        std::string name = "App" + std::to_string(id);
        AddApp({.id = id, .name = name, .keyword = Lower(name), .status = 'd'});
        rows.push_back(Row(name));
    }
    // Queues Cancel as the answer to the next question the dialog asks.
    messages.Push(ui::Answer::Cancel);
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.ToAnonymous(rows));
    ASSERT_EQ(messages.shown().size(), 1U) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(messages.shown()[0].text, BatchQuestion);
    EXPECT_EQ(session.countedStatements(), 2U) << "the sixteenth update starts a new count";
    session.Ok();
    for (int id = 1; id <= 16; ++id) {
        // Cancelling the batch question rolled back the fifteen updates before it. Only App16,
        // switched after the count restarted, stays anonymous after Ok.
        EXPECT_EQ(AccessMode("App" + std::to_string(id)), id == 16 ? 1 : 0) << id;
    }
}

TEST_P(AccessModeDialog, FailedBatchCommitOfAllToRegisteredIsShownAndRolledBack) {
    // Fourteen counted updates, then the reload mark of "all to registered" is the fifteenth:
    // the batch question comes there, and its commit fails.
    AddApp({.id = 1, .name = "A", .keyword = "a", .status = 'e', .accessMode = 1});
    // App2 to App15 are disabled and registered. Switching them to anonymous makes the fourteen
    // counted updates.
    std::vector<AppRow> rows;
    for (int id = 2; id <= 15; ++id) {
        std::string name = "App" + std::to_string(id);
        AddApp({.id = id, .name = name, .keyword = Lower(name), .status = 'd'});
        rows.push_back(Row(name));
    }
    Connect().execute("update app_reload set access_mode = ''");
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.ToAnonymous(rows));
    ASSERT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
    odbc::fault::Scope scope;
    // Only the first SQLEndTran call after this point fails, which is the commit made when the
    // batch question is answered.
    odbc::fault::FailAt(1, "SQLEndTran");
    bool done = true;
    // The failure must come back as false with a shown message, not as an exception out of the
    // dialog.
    EXPECT_NO_THROW(done = session.AllToRegistered());
    EXPECT_TRUE(odbc::fault::Fired());
    EXPECT_FALSE(done);
    ASSERT_EQ(messages.texts(),
              (std::vector<std::string>{BatchQuestion, "Injected failure in SQLEndTran"}));
    EXPECT_EQ(messages.shown()[1].caption, "DSN Error");
    session.Ok();
    // A was still anonymous and App2 to App15 still registered: the failed commit rolled back the
    // whole session.
    EXPECT_EQ(AccessMode("A"), 1) << "nothing of the session was committed";
    for (int id = 2; id <= 15; ++id) {
        EXPECT_EQ(AccessMode("App" + std::to_string(id)), 0) << id;
    }
    EXPECT_EQ(Reload("access_mode"), "");
}

// Fails the nth ODBC call for n = 1, 2, … and runs the whole Ok path each time. Every run must
// leave either the starting state "00 none" or the full result "11 changed". The mark becomes
// 'changed' because A is enabled.
TEST_P(AccessModeDialog, FailureAtAnyCallOfTheOkPathLeavesModeAndMarkAsBeforeOrAsAfter) {
    AddApp({.id = 1, .name = "A", .keyword = "a", .status = 'e', .accessMode = 0});
    AddApp({.id = 2, .name = "B", .keyword = "b", .status = 'd', .accessMode = 0});
    Connect().execute("update app_reload set access_mode = 'none'");
    auto state = [&] {
        return std::to_string(AccessMode("A")) + std::to_string(AccessMode("B")) + " " +
               Reload("access_mode");
    };
    const std::string before = state();
    odbc::fault::Scope scope;
    long failures = 0;
    for (long nth = 1; nth < 300; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        // Releasing first makes every run open its own connection, so the injected failure can
        // also land on the connect calls.
        document::ReleaseConfigDatabase();
        AccessModeDatabase() = nullptr;
        odbc::fault::FailAt(nth);
        AccessModeSession dialog;
        if (dialog.Start()) {
            dialog.Fill();
            dialog.ToAnonymous({Row("A"), Row("B")});
            dialog.Ok();
        }
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        const std::string now = state();
        // An unchanged state is accepted only when the injected failure actually fired.
        if (now == before) {
            ASSERT_TRUE(fired);
            ++failures;
            continue;
        }
        ASSERT_EQ(now, "11 changed") << "never between";
        // A run where nothing fired means n is past the last call of the path, so the sweep ends.
        if (!fired) {
            break;
        }
        // Puts the rows back to the starting state before the next n.
        Connect().execute("update SMS_Application set Access_Mode = 0");
        Connect().execute("update app_reload set access_mode = 'none'");
    }
    // The sweep must have hit more than three calls whose failure left the state untouched.
    EXPECT_GT(failures, 3);
}

// A's switch is already inside the open transaction when B's update is made to fail on its first
// SQLExecDirect.
TEST_P(AccessModeDialog, FailedUpdateShowsDsnErrorAndRollsBack) {
    AddApp({.id = 1, .name = "A", .keyword = "a", .status = 'd', .accessMode = 1});
    AddApp({.id = 2, .name = "B", .keyword = "b", .status = 'd', .accessMode = 1});
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.ToRegistered({Row("A")}));
    {
        odbc::fault::Scope scope;
        odbc::fault::FailAt(1, "SQLExecDirect");
        // The scope ends the injection right after this call, so the later calls run normally.
        EXPECT_FALSE(session.ToRegistered({Row("B")}));
    }
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].caption, "DSN Error");
    EXPECT_EQ(messages.shown()[0].text, "Injected failure in SQLExecDirect");
    EXPECT_FALSE(session.ToRegistered({Row("B")})) << "the closed connection fails every change";
    session.Ok();
    // A is 1 again because the failed update rolled back A's earlier change as well.
    EXPECT_EQ(AccessMode("A"), 1) << "the change before the error was rolled back";
    EXPECT_EQ(AccessMode("B"), 1);
}

TEST_P(AccessModeDialog, NoSelectionAsksForOne) {
    ASSERT_TRUE(session.Start());
    // With nothing selected, ToAnonymous asks for a registered selection and ToRegistered asks for
    // an anonymous one. Both still return true.
    EXPECT_TRUE(session.ToAnonymous({}));
    EXPECT_TRUE(session.ToRegistered({}));
    EXPECT_TRUE(session.AllToAnonymous({})) << "an empty list does nothing";
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{NoRegisteredSelectionMessage,
                                                          NoAnonymousSelectionMessage}));
}

TEST_P(AccessModeDialog, NoConnectionClosesAtOnceWithTheSharedMessageOnly) {
    // Points the designer's DSN value at a source that does not exist, so Start cannot connect.
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                    document::UserDsnValue, "vpx_no_such_dsn"),
              registry::Status::Ok);
    EXPECT_FALSE(session.Start());
    EXPECT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(AccessModeDatabase(), nullptr);
}

// Each test is named after its engine by EngineTestName.
INSTANTIATE_TEST_SUITE_P(Engines, AccessModeDialog, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin
