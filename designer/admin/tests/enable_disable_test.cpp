// The enable/disable dialog's work on the configuration database, on every engine.
#include "vpx/admin/enable_disable.h"

#include <gtest/gtest.h>

#include "config_rows.h"
#include "designers_at_once.h"
#include "vpx/admin/app_details.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/fault.h"

namespace vpx::admin {
namespace {

// Runs once per engine. Every test starts with three disabled compiled applications, one enabled
// (Live) and one uncompiled disabled Draft.
class EnableDisable : public compiler::testing::ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        // Adds no rows when the base setup skipped this engine or failed.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AddApp({.id = 1, .name = "One", .keyword = "one", .status = 'd'});
        AddApp({.id = 2, .name = "Two", .keyword = "two", .status = 'd'});
        AddApp({.id = 3, .name = "Three", .keyword = "three", .status = 'd'});
        AddApp({.id = 4, .name = "Live", .keyword = "live", .status = 'e'});
        AddApp({.id = 5, .name = "Draft", .keyword = "draft", .status = 'd', .compiled = false});
    }
    void TearDown() override {
        // Releases the shared configuration database, so no test passes an open handle on to the
        // next.
        document::ReleaseConfigDatabase();
        ConfigRowsTest::TearDown();
    }

    // Selection rows carry only a name. Keyword and synopsis stay empty, and the tests show that
    // name alone picks the application.
    static std::vector<AppRow> Rows(std::initializer_list<const char*> names) {
        std::vector<AppRow> rows;
        for (const char* name : names) {
            rows.push_back({name, "", ""});
        }
        return rows;
    }
    // One status letter per application, in a fixed order. The starting value is "ddded".
    std::string Statuses() const {
        std::string out;
        for (const char* name : {"One", "Two", "Three", "Live", "Draft"}) {
            out += Status(name);
        }
        return out;
    }

    // Each test opens it with Start and ends it with Ok or Cancel.
    EnableDisableSession session;
};

TEST_P(EnableDisable, ListsHoldOnlyCompiledApplicationsByStatus) {
    ASSERT_TRUE(session.Start());
    StatusLists lists = session.Fill();
    ASSERT_EQ(lists.enabled.size(), 1U);
    EXPECT_EQ(lists.enabled[0], (AppRow{"Live", "live", "about Live"}));
    EXPECT_EQ(lists.disabled.size(), 3U) << "the uncompiled Draft is not listed";
    session.Cancel();
}

TEST_P(EnableDisable, SelectedChangesCommitAtOkThenSignalOnce) {
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.EnableSelected(Rows({"One", "Two", "Three"})));
    EXPECT_TRUE(session.DisableSelected(Rows({"Live"})));
    EXPECT_EQ(session.countedStatements(), 8U);
    // Read over a separate connection, the statuses before Ok are unchanged. After Ok, One, Two
    // and Three are 'e', Live is 'd', and Draft keeps 'd'.
    EXPECT_EQ(Statuses(), "ddded") << "nothing is visible before OK";
    EXPECT_EQ(Reload("reload"), "");
    session.Ok();
    EXPECT_EQ(Statuses(), "eeedd");
    EXPECT_EQ(Reload("reload"), "true");
    // Ok leaves the shared configuration database released or closed.
    EXPECT_EQ(document::ConfigDatabase() && document::ConfigDatabase()->isOpen(), false);
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

// Applications made before names were checked as the engine compares them may differ only in
// letter case ("Twin" and "TWIN"; the "Oracle" schema refuses them, and another name stands in).
// Each is enabled and disabled by its own name.
TEST_P(EnableDisable, TwinsAreEnabledAndDisabledEachByItsOwnName) {
    // "Oracle" cannot hold two names that differ only in case, so "Other" stands in. The expected
    // strings are the same either way: enabling id 7 gives "de", then swapping gives "ed".
    const bool twins = engine() != document::EngineOracle;
    AddApp({.id = 6, .name = "Twin", .keyword = "twin", .status = 'd'});
    AddApp({.id = 7, .name = twins ? "TWIN" : "Other", .keyword = twins ? "TWIN" : "other",
            .status = 'd'});
    const auto statuses = [&] { return FlagsById("App_Status", {6, 7}); };
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.EnableSelected(Rows({twins ? "TWIN" : "Other"})));
    session.Ok();
    EXPECT_EQ(statuses(), "de");
    // A second Start after Ok shows that the session can be used again.
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.EnableSelected(Rows({"Twin"})));
    EXPECT_TRUE(session.DisableSelected(Rows({twins ? "TWIN" : "Other"})));
    session.Ok();
    EXPECT_EQ(statuses(), "ed");
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

TEST_P(EnableDisable, CancelUndoesEveryButtonAndSendsNoSignal) {
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.EnableSelected(Rows({"One"})));
    // The argument says whether the source list has rows. The test at DisableAll(false) shows that
    // false does nothing and counts no statements.
    EXPECT_TRUE(session.EnableAll(true));
    EXPECT_TRUE(session.DisableAll(true));
    session.Cancel();
    EXPECT_EQ(Statuses(), "ddded");
    EXPECT_EQ(Reload("reload"), "") << "the all-applications buttons wait for OK as well";
    EXPECT_EQ(document::ConfigDatabase(), nullptr);
}

TEST_P(EnableDisable, AllButtonsChangeEveryCompiledApplication) {
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.DisableAll(false)) << "an empty source list does nothing";
    EXPECT_EQ(session.countedStatements(), 0U);
    EXPECT_TRUE(session.EnableAll(true));
    session.Ok();
    // EnableAll turns One, Two and Three to 'e' alongside Live.
    EXPECT_EQ(Statuses(), "eeeed") << "the uncompiled Draft keeps its status";
    EXPECT_EQ(Reload("reload"), "true");
}

TEST_P(EnableDisable, EmptySelectionAsksAndOkStillSignals) {
    ASSERT_TRUE(session.Start());
    // Each button with nothing selected shows its own message and still returns true. Ok then sets
    // reload even though nothing changed.
    EXPECT_TRUE(session.EnableSelected({}));
    EXPECT_TRUE(session.DisableSelected({}));
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{NoDisabledSelectionMessage, NoEnabledSelectionMessage}));
    session.Ok();
    EXPECT_EQ(Reload("reload"), "true");
}

// Fifteen extra applications, ids 6 to 20, make one selection reach the batch limit.
TEST_P(EnableDisable, FifteenthUpdateAsksAndWorkGoesOnInANewTransaction) {
    for (int id = 6; id <= 20; ++id) {
        AddApp({.id = id,
                .name = "App" + std::to_string(id),
                .keyword = "k" + std::to_string(id),
                .status = 'd'});
    }
    std::vector<AppRow> selected;
    for (int id = 6; id <= 20; ++id) {
        selected.push_back({"App" + std::to_string(id), "", ""});
    }
    // The answer is queued before the question is asked, so the message box finds it when
    // EnableSelected shows it.
    messages.Push(ui::Answer::Ok);
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.EnableSelected(selected));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{BatchQuestion});
    EXPECT_EQ(Status("App20"), "e") << "OK committed the fifteen updates";
    EXPECT_TRUE(session.EnableSelected(Rows({"One"})));
    // After the batch commit, One's update sits in a new uncommitted transaction. Cancel rolls it
    // back while App6 stays 'e'.
    EXPECT_EQ(Status("One"), "d") << "the next update runs in a new transaction";
    session.Cancel();
    EXPECT_EQ(Status("One"), "d");
    EXPECT_EQ(Status("App6"), "e");
}

TEST_P(EnableDisable, FailedUpdateShowsDsnErrorAndLaterWorkStaysUncommitted) {
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.EnableSelected(Rows({"One"})));
    {
        // The scope limits the injected fault. Only the first SQLExecDirect call inside it fails.
        odbc::fault::Scope scope;
        odbc::fault::FailAt(1, "SQLExecDirect");
        EXPECT_FALSE(session.EnableSelected(Rows({"Two"})));
    }
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].caption, "DSN Error");
    EXPECT_EQ(messages.shown()[0].text, "Injected failure in SQLExecDirect");
    EXPECT_EQ(Status("One"), "d") << "the error rolled back the dialog's work";
    EXPECT_TRUE(session.EnableSelected(Rows({"Three"})));
    // After the error, the dialog reopens its transaction, so Three waits for Ok and Cancel undoes
    // it.
    EXPECT_EQ(Status("Three"), "d") << "after reopening, changes wait for OK again";
    session.Cancel();
    EXPECT_EQ(Statuses(), "ddded");
    EXPECT_EQ(Reload("reload"), "");
}

// Fails the nth ODBC call of a whole Start, Fill, Enable, Ok run, for each n below 300. Every run
// must leave either the before state or the after state, never a mix.
TEST_P(EnableDisable, FailureAtAnyCallOfTheOkPathLeavesStatusAndSignalAsBeforeOrAsAfter) {
    auto state = [&] { return Statuses() + " " + Reload("Reload"); };
    // Setting Reload to 'false' keeps "before" ("ddded false") apart from "after" ("edded true").
    Connect().execute("update App_Reload set Reload = 'false'");
    const std::string before = state();
    const std::string after = "edded true";
    odbc::fault::Scope scope;
    long failures = 0;
    for (long nth = 1; nth < 300; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        // Released before each run so that Start connects afresh and calls are counted from the
        // run's first one.
        document::ReleaseConfigDatabase();
        odbc::fault::FailAt(nth);
        EnableDisableSession dialog;
        if (dialog.Start()) {
            dialog.Fill();
            dialog.EnableSelected(Rows({"One"}));
            dialog.Ok();
        }
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        const std::string now = state();
        if (now == before) {
            // An unchanged state is allowed only when the fault actually fired.
            ASSERT_TRUE(fired);
            ++failures;
            continue;
        }
        ASSERT_EQ(now, after) << "never between";
        if (!fired) {
            // A run in which no fault fired went past the last call, so larger values of n would
            // test nothing new.
            break;
        }
        // A fault that fired after the commit left the after state. This resets the rows so the
        // next n starts from "before".
        Connect().execute("update SMS_Application set App_Status = 'd' where App_id = 1");
        Connect().execute("update App_Reload set Reload = 'false'");
    }
    // At least four call positions must leave the before state.
    EXPECT_GT(failures, 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, EnableDisable, document::testing::AllEngines(),
                         document::testing::EngineTestName);

// While the dialog is open (its changes to the compiled applications held, uncommitted), other
// designers register new applications and edit the names and keywords of applications it has
// not changed: their checks of names under the lock on them read committed rows and wait for
// none of the dialog's. (On "Access" the dialog holds the file's write lock until it ends.)
class EnableDisableOpen : public EnableDisable {};

TEST_P(EnableDisableOpen, NameChecksOfOtherDesignersDoNotWaitForIt) {
    KeysFollow(5);
    ASSERT_TRUE(session.Start());
    session.Fill();
    ASSERT_TRUE(session.DisableAll(true));
    // Designer 0 registers a new application. Designer 1 renames the uncompiled Draft, which the
    // dialog did not change. 2 means the read failed and 1 means the write failed.
    document::testing::DesignersAtOnce others(2, [](int i) {
        if (i == 0) {
            return document::testing::RegisterApplication("Fresh", "fresh") ? 0 : 1;
        }
        odbc::Connection db;
        std::optional<AppDetails> draft = ReadAppForEdit(db, "Draft");
        if (!draft) {
            return 2;
        }
        EditAppOriginalValues = *draft;
        draft->name = "Sketch";
        draft->keyword = "sketch";
        return UpdateAppDetails(db, *draft) ? 0 : 1;
    });
    others.Go();
    // The outcomes are collected before Ok, so both designers must finish while the dialog still
    // holds its uncommitted changes.
    const std::vector<document::testing::DesignersAtOnce::Outcome> outcomes = others.Finish();
    session.Ok();
    ASSERT_EQ(outcomes.size(), 2U);
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.messages, std::vector<std::string>{});
    }
    // After Ok, One to Live stay disabled. The new and renamed applications are disabled as well.
    EXPECT_EQ(Statuses().substr(0, 4), "dddd") << "the dialog's changes are kept";
    EXPECT_EQ(Status("Fresh"), "d");
    EXPECT_EQ(Status("Sketch"), "d");
}

INSTANTIATE_TEST_SUITE_P(MariaDb, EnableDisableOpen,
                         ::testing::Values(std::string(document::EngineOracle),
                                           std::string(document::EngineSqlServer)),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin
