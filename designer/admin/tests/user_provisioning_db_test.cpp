// Provisioning against each engine: users and their applications, grant (the first becomes the
// default), revoke, Make Default, the default's row, and that none of it signals the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "users_db_fixture.h"
#include "vpx/admin/user_messages.h"
#include "vpx/admin/user_provisioning.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/fault.h"

namespace vpx::admin::testing {
namespace {

// Runs the user-provisioning dialog's operations against each database engine: SetUp adds News and
// Bank (added with true) and Draft (added with false), the users Ann and Bob, and records
// ReloadRow() so TearDown can compare it after every test. Grants go through the free
// GrantApplication, which acts on the shared ProvisionUser. Revoke, Make Default, the user list
// and the default's row go through a UserProvisioning built on the fixture's db_ connection. Each
// test reads the rows back through Provisioned or ProvisionedTo and the messages shown through
// Shown, ShownFull or a local ui::ScriptedMessages. The odbc::fault calls fail a chosen ODBC call
// to prove that the data is left either wholly before or wholly after each operation.
class ProvisioningDb : public UsersDbTest {
  protected:
    // Returns early when the base fixture skipped the engine or failed, so no rows are added to a
    // database that is not there.
    void SetUp() override {
        UsersDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AddApplication("News", "news", true, "Headlines by SMS");
        AddApplication("Bank", "bank", true);  // no synopsis
        AddApplication("Draft", "draft", false);
        ann_ = AddUserRow("Ann", "Lee", "4401");
        bob_ = AddUserRow("Bob", "Stone", "4402");
        // Taken after the rows above are added, so TearDown compares only what the test itself
        // does.
        reloadBefore_ = ReloadRow();
        // These are shared settings, reset here so that a user or row left by an earlier test does
        // not carry into this one.
        ProvisionUser = Ann();
        DefaultAppRow = -1;
    }

    // The expectation runs in every test, including the failed and fault-injected ones, and it
    // runs before the base TearDown.
    void TearDown() override {
        EXPECT_EQ(ReloadRow(), reloadBefore_) << "provisioning sends the server no signal";
        UsersDbTest::TearDown();
    }

    // The users' rows as the list reads them.
    UserRow Ann() const { return {"Ann", "Lee", "4401", ann_}; }
    // Each row carries the key that AddUserRow returned in SetUp, just as a row of the dialog's
    // user list would.
    UserRow Bob() const { return {"Bob", "Stone", "4402", bob_}; }

    // The application names the list shows, in the order it shows them.
    std::vector<std::string> Listed(const UserRow& user) {
        // Inserting at the front reverses the order ProvisionedApps returns. For example, rows
        // News then Bank come out as {"Bank", "News"}, so indexes passed to FindDefaultApp follow
        // that reversed order.
        std::vector<std::string> names;
        for (const AppRow& app : UserProvisioning(*db_).ProvisionedApps(user)) {
            names.insert(names.begin(), app.name);  // each row goes in at the top
        }
        return names;
    }

    // The keys of Ann's and Bob's APP_USER rows. They are 0 until SetUp has run.
    std::int64_t ann_ = 0;
    std::int64_t bob_ = 0;
    // The ReloadRow text read in SetUp, before any test step.
    std::string reloadBefore_;
};

// ProvisionUser is Ann, set in SetUp, so both grants go to 4401 and Bob (4402) gets nothing.
TEST_P(ProvisioningDb, FirstGrantBecomesTheDefaultTheSecondDoesNot) {
    EXPECT_EQ(GrantApplication("News"), GrantResult::Granted);
    EXPECT_EQ(GrantApplication("Bank"), GrantResult::Granted);
    // The first grant made News her default ('y'). The second found a default already there and
    // wrote Bank with 'n'.
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n", "News=y"}));
    EXPECT_TRUE(Provisioned("4402").empty());
    EXPECT_TRUE(Shown().empty());

    UserProvisioning dialog(*db_);
    std::vector<AppRow> apps = dialog.ProvisionedApps(Ann());
    // Sorted by name so the check does not depend on the order the query returns.
    std::ranges::sort(apps, {}, &AppRow::name);
    EXPECT_EQ(apps,
              (std::vector<AppRow>{{"Bank", "bank", ""}, {"News", "news", "Headlines by SMS"}}));
    EXPECT_TRUE(db_->isOpen()) << "the connection stays open for the dialog's later reads";
    // The default's row is found by name, ignoring letter case.
    EXPECT_EQ(dialog.FindDefaultApp(Ann(), {"Bank", "NEWS"}, 7), 1);
    // Bob has no rows at all, so there is no 'y' to find and the result is -1, not the 7 passed
    // in.
    EXPECT_EQ(dialog.FindDefaultApp(Bob(), {"Bank"}, 7), -1) << "a user without a default";
    // With no user selected, the current row passed in (7) comes back as it is.
    EXPECT_EQ(dialog.FindDefaultApp(std::nullopt, {"Bank"}, 7), 7) << "no user: unchanged";
    // The grant's settle delay is 2900 ms on the Access engine and nothing on the others.
    EXPECT_EQ(GrantSettleMilliseconds(), engine() == document::EngineAccess ? 2900 : 0);
}

// Count is used here to read News's id, and Provision writes Ann's row directly, as another
// designer's session would.
TEST_P(ProvisioningDb, DefaultFollowsTheDatabaseNotTheListOnScreen) {
    // Another designer provisioned News to the user after this dialog filled its list.
    Provision(Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'"), ann_, "y");
    // The grant checks the database for a default, not this test's view of the list, so Bank gets
    // 'n' because News already has 'y'.
    EXPECT_EQ(GrantApplication("Bank"), GrantResult::Granted);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n", "News=y"}))
        << "one default only";
    // And the other way: the user's applications were revoked elsewhere.
    Connect().execute("delete from SMS_APPLICATION_APP_USER");
    // With every row gone, the database has no default for Ann, so News is written with 'y'.
    EXPECT_EQ(GrantApplication("News"), GrantResult::Granted);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}))
        << "the user is not left without a default";
}

// Ann already holds News as her default before the grant is tried.
TEST_P(ProvisioningDb, GrantingAnApplicationTheUserHasIsRefusedAndWritesNothing) {
    Provision(Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'"), ann_, "y");
    EXPECT_EQ(GrantApplication("News"), GrantResult::AlreadyProvisioned);
    EXPECT_EQ(ShownFull(),
              (std::vector<std::string>{"VPX Statewright|none|Selected application is already "
                                        "provisioned for user"}));
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}));
    // With no application chosen, nothing is shown to the database, as the count of 1 below
    // confirms.
    EXPECT_EQ(GrantApplication(std::nullopt), GrantResult::NothingSelected);
    EXPECT_EQ(Count("select count(*) from SMS_APPLICATION_APP_USER"), 1);
}

TEST_P(ProvisioningDb, AGrantRefusedForAnotherCauseNeverSaysAlreadyProvisioned) {
    // Another designer deleted Bank after the picker listed it.
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    // Bank's STATE_TRANSITION rows are deleted before its SMS_APPLICATION row.
    Connect().execute("delete from STATE_TRANSITION where App_id = ?", {bank});
    Connect().execute("delete from SMS_APPLICATION where APP_ID = ?", {bank});
    EXPECT_EQ(GrantApplication("Bank"), GrantResult::AppGone);
    EXPECT_EQ(ShownFull(),
              (std::vector<std::string>{
                  "VPX Statewright|information|The application 'Bank' has been deleted since the "
                  "list was filled, so it has not been granted. Please open the dialog again to "
                  "see the applications as they are now."}));
    EXPECT_EQ(Count("select count(*) from SMS_APPLICATION_APP_USER"), 0);

    // Any call of a grant that fails before its commit: the author sees the driver's words, and
    // Ann, who does not have News, is never told she has it.
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        // Remembers how many messages were already shown, so each failed try must add exactly one.
        const std::size_t seen = messages.shown().size();
        odbc::fault::Scope faults;
        odbc::fault::FailAt(nth);
        const GrantResult result = GrantApplication("News");
        const bool fired = odbc::fault::Fired();
        // Cleared before the checks below, because Count and Provisioned also make ODBC calls and
        // must not be failed or counted.
        odbc::fault::Clear();
        if (result == GrantResult::Granted) {
            break;  // the failed call, if any, came after the commit
        }
        ASSERT_TRUE(fired);
        ASSERT_EQ(result, GrantResult::Failed);
        ASSERT_EQ(messages.shown().size(), seen + 1);
        EXPECT_NE(messages.shown().back().text.find("Injected failure"), std::string::npos)
            << messages.shown().back().text;
        ASSERT_EQ(Count("select count(*) from SMS_APPLICATION_APP_USER"), 0);
    }
    // The last, successful grant found no default for Ann and made News 'y'.
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}));
}

TEST_P(ProvisioningDb, RevokeRemovesTheApplicationFromTheSelectedUserOnly) {
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    Provision(news, ann_, "y");
    Provision(bank, ann_, "n");
    Provision(news, bob_, "y");
    UserProvisioning dialog(*db_);

    // The scripted No answers the confirmation question, so the revoke is declined and nothing is
    // deleted.
    messages.Push(ui::Answer::No);
    EXPECT_EQ(dialog.Revoke("News", Ann()), UserProvisioning::RevokeResult::Declined);
    EXPECT_EQ(ShownFull(),
              (std::vector<std::string>{"VPX Statewright|question|Are you sure you want to "
                                        "revoke 'News'."}));
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n", "News=y"}));

    // Only Ann's News row goes; Bob's News row, under the same application id, stays.
    EXPECT_EQ(dialog.Revoke("News", Ann()), UserProvisioning::RevokeResult::Revoked);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n"}))
        << "revoking the default leaves no default";
    EXPECT_EQ(Provisioned("4402"), (std::vector<std::string>{"News=y"}));
    // None of Ann's remaining rows has 'y', so FindDefaultApp gives -1 rather than the 0 passed
    // in.
    EXPECT_EQ(dialog.FindDefaultApp(Ann(), Listed(Ann()), 0), -1);

    // While `none` exists it collects the messages shown. That is why ShownFull below still holds
    // just the two revoke questions, and the select-first message appears only in `none`.
    ui::ScriptedMessages none;
    EXPECT_EQ(dialog.Revoke(std::nullopt, Ann()), UserProvisioning::RevokeResult::NoApplication);
    EXPECT_EQ(ShownFull().size(), 2u);
    EXPECT_EQ(none.texts(), (std::vector<std::string>{SelectApplicationFirstMessage}));
}

TEST_P(ProvisioningDb, MakeDefaultLeavesExactlyOneDefaultAndItsRowIsFound) {
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    Provision(news, ann_, "y");
    Provision(bank, ann_, "n");
    // Bob's flags are the reverse of Ann's, so a Make Default that reached him would show up as a
    // change to his rows.
    Provision(bank, bob_, "y");
    Provision(news, bob_, "n");
    UserProvisioning dialog(*db_);
    ASSERT_TRUE(dialog.MakeDefault(Ann(), "Bank"));
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=y", "News=n"}));
    EXPECT_EQ(Provisioned("4402"), (std::vector<std::string>{"Bank=y", "News=n"}))
        << "the other user's flags stay";
    EXPECT_TRUE(db_->isOpen()) << "reopened for finding the new default";
    const std::vector<std::string> listed = Listed(Ann());
    // -1 is passed as the current row, so any result at or above 0 was found in the database.
    const int row = dialog.FindDefaultApp(Ann(), listed, -1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(listed[static_cast<std::size_t>(row)], "Bank");
    EXPECT_TRUE(Shown().empty());

    struct Case {
        std::optional<UserRow> user;
        std::optional<std::string> app;
        const char* message;
    };
    // A missing user or a missing application each produces one refusal, captioned "Statewright",
    // not "VPX Statewright".
    for (const Case& c : {Case{std::nullopt, "Bank", SelectUserFirstMessage},
                          Case{Ann(), std::nullopt, SelectApplicationFirstMessage}}) {
        ui::ScriptedMessages shown;
        EXPECT_FALSE(dialog.MakeDefault(c.user, c.app));
        ASSERT_EQ(shown.shown().size(), 1u);
        EXPECT_EQ(shown.shown()[0].caption, "Statewright");
        EXPECT_EQ(shown.shown()[0].text, c.message);
    }
}

// The chosen application went away after the user's list was filled: another designer revoked
// it from him, or deleted the application. Make Default changes nothing, says so, and the user
// keeps his default.
TEST_P(ProvisioningDb, MakeDefaultOfAnApplicationGoneSinceTheListKeepsTheDefaultAndSaysSo) {
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    // Gone is given to Ann as 'n' and to Bob as his default 'y', so the second case can show that
    // his row goes with the application.
    const std::int64_t gone = AddApplication("Gone", "gone", true);
    Provision(news, ann_, "y");
    Provision(bank, ann_, "n");
    Provision(gone, ann_, "n");
    Provision(gone, bob_, "y");
    struct Case {
        const char* what;
        const char* app;
        std::vector<std::string> sql;  // each with the application's id as its parameter
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"revoked from the user",
         "Bank",
         {"delete from SMS_APPLICATION_APP_USER where App_id = ? and App_User_Id = " +
          std::to_string(ann_)},
         {"Gone=n", "News=y"}},
        {"the application deleted",
         "Gone",
         {"delete from SMS_APPLICATION_APP_USER where App_id = ?",
          "delete from STATE_TRANSITION where App_id = ?",
          "delete from SMS_APPLICATION where App_id = ?"},
         {"News=y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dialog, and a list read before the change, for each case; the change then comes
        // after the list was filled.
        UserProvisioning dialog(*db_);
        const std::vector<std::string> listed = Listed(Ann());
        ASSERT_NE(std::ranges::find(listed, c.app), listed.end()) << "listed before it went";
        for (const std::string& sql : c.sql) {
            // Each statement is bound to the id of the application that this case removes.
            Connect().execute(sql, {std::string(c.app) == "Bank" ? bank : gone});
        }
        ui::ScriptedMessages shown;
        EXPECT_FALSE(dialog.MakeDefault(Ann(), c.app)) << "nothing changed";
        EXPECT_EQ(Provisioned("4401"), c.left);
        ASSERT_EQ(shown.shown().size(), 1u);
        EXPECT_EQ(shown.shown()[0].caption, "Statewright");
        EXPECT_EQ(shown.shown()[0].icon, ui::Icon::Information);
        EXPECT_EQ(shown.shown()[0].text, NoLongerProvisionedMessage);
        // After the refusal, the dialog's connection is left closed.
        EXPECT_FALSE(db_->isOpen());
    }
    // The first statement of the second case deleted every user's Gone row, Bob's 'y' among them.
    EXPECT_EQ(Provisioned("4402"), std::vector<std::string>{})
        << "his row went with the application";
}

// Applications made before names were checked as the engine compares them may differ only in
// letter case ("Twin" and "TWIN"; the "Oracle" schema refuses them, and two names stand in).
// Each is granted, made default and revoked by its own name.
TEST_P(ProvisioningDb, TwinsAreGrantedAndRevokedEachByItsOwnName) {
    const std::string twin = "Twin";
    const std::string other = sqlServerOrAccess() ? "TWIN" : "Other";
    AddApplication(twin, "twin", true);
    AddApplication(other, sqlServerOrAccess() ? "TWIN" : "other", true);
    // Builds the expected rows; a null flag means no row for that name, and sorting matches
    // Provisioned's order. For example, with the name "TWIN", flags("n", "y") gives {"TWIN=y",
    // "Twin=n"}, since 'W' sorts before 'w'.
    const auto flags = [&](const char* twinFlag, const char* otherFlag) {
        std::vector<std::string> rows;
        if (otherFlag != nullptr) {
            rows.push_back(other + "=" + otherFlag);
        }
        if (twinFlag != nullptr) {
            rows.push_back(twin + "=" + twinFlag);
        }
        std::ranges::sort(rows);
        return rows;
    };
    // The other name is granted first and, being her first, becomes her default.
    EXPECT_EQ(GrantApplication(other), GrantResult::Granted);
    EXPECT_EQ(Provisioned("4401"), flags(nullptr, "y"));
    EXPECT_EQ(GrantApplication(twin), GrantResult::Granted) << "the other one is not his yet";
    EXPECT_EQ(Provisioned("4401"), flags("n", "y"));
    UserProvisioning dialog(*db_);
    // The change must go to the row named exactly Twin, and leave TWIN, which differs only in
    // case, with 'n'.
    EXPECT_TRUE(dialog.MakeDefault(Ann(), twin));
    EXPECT_EQ(Provisioned("4401"), flags("y", "n"));
    EXPECT_EQ(dialog.Revoke(other, Ann()), UserProvisioning::RevokeResult::Revoked);
    EXPECT_EQ(Provisioned("4401"), flags("y", nullptr));
    // Shown gives texts only: the single revoke question, and no message from the grants or the
    // Make Default.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Are you sure you want to revoke '" + other +
                                                 "'."}))
        << "only the question of the revoke";
}

// Two users whose numbers the engine's comparison takes for equal ("4479010" and "4479010 "):
// the list, grant, revoke, Make Default and the default's row each find exactly the user of the
// row they are given, his number as stored. The "Oracle" schema keeps numbers unique as its
// engine compares them, so there the second user is not stored, and nothing is found or changed
// for him.
TEST_P(ProvisioningDb, EveryStepFindsTheUserByHisStoredNumberExactly) {
    // Only Oracle refuses the second number, as the comment above the test says.
    const bool twinsStored = engine() != document::EngineOracle;
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    const std::string plain = "4479010";
    // It differs from the plain number only by a trailing space.
    const std::string blank = "4479010 ";
    const std::int64_t first = AddUserRow("Eve", "Plain", plain);
    Provision(news, first, "y");
    Provision(bank, first, "n");
    // On Oracle it stays -1, so Fay's row carries a key that matches no user.
    std::int64_t second = -1;
    if (twinsStored) {
        second = AddUserRow("Fay", "Blank", blank);
        Provision(bank, second, "y");
    }
    const std::vector<std::string> firstRows{"Bank=n", "News=y"};
    const UserRow eve{"Eve", "Plain", plain, first};
    // Fay's row holds her number as stored, with its trailing space, which is what every step
    // below must match on.
    const UserRow fay{"Fay", "Blank", blank, second};
    UserProvisioning dialog(*db_);
    EXPECT_EQ(Listed(fay),
              twinsStored ? std::vector<std::string>{"Bank"} : std::vector<std::string>{});
    // In {"News", "Bank"}, her default Bank is at index 1. On Oracle no user is found, so the
    // result is -1, not the 7 passed in.
    EXPECT_EQ(dialog.FindDefaultApp(fay, {"News", "Bank"}, 7), twinsStored ? 1 : -1);

    // Make Default of his own default: nothing of the other user's changes.
    {
        ui::ScriptedMessages shown;
        // On Oracle the dialog refuses and says the user changed, instead of touching Eve, whose
        // number matches after blank-trimming comparison.
        EXPECT_EQ(dialog.MakeDefault(fay, "Bank"), twinsStored);
        EXPECT_EQ(shown.texts(), twinsStored ? std::vector<std::string>{}
                                             : std::vector<std::string>{UserChangedMessage(fay)});
    }
    EXPECT_EQ(ProvisionedTo(first), firstRows);
    EXPECT_EQ(ProvisionedTo(second),
              twinsStored ? std::vector<std::string>{"Bank=y"} : std::vector<std::string>{});

    // Fay's only row, Bank, is revoked. On Oracle the answer is UserChanged, with nothing deleted.
    EXPECT_EQ(dialog.Revoke("Bank", fay), twinsStored
                                              ? UserProvisioning::RevokeResult::Revoked
                                              : UserProvisioning::RevokeResult::UserChanged);
    EXPECT_EQ(ProvisionedTo(first), firstRows) << "his Bank is not revoked with the other's";
    EXPECT_EQ(ProvisionedTo(second), std::vector<std::string>{});

    // GrantApplication acts on the shared ProvisionUser, so Fay is set there before the grant.
    ProvisionUser = fay;
    EXPECT_EQ(GrantApplication("News"),
              twinsStored ? GrantResult::Granted : GrantResult::UserChanged);
    EXPECT_EQ(ProvisionedTo(first), firstRows);
    EXPECT_EQ(ProvisionedTo(second),
              twinsStored ? std::vector<std::string>{"News=y"} : std::vector<std::string>{});

    // And the plain user's row finds him only.
    EXPECT_TRUE(dialog.MakeDefault(eve, "Bank"));
    // Eve's flags swap, and Fay's News=y from the grant above is untouched.
    EXPECT_EQ(ProvisionedTo(first), (std::vector<std::string>{"Bank=y", "News=n"}));
    EXPECT_EQ(ProvisionedTo(second),
              twinsStored ? std::vector<std::string>{"News=y"} : std::vector<std::string>{});
}

// Ann One and Bob Two share one number (on "Oracle", which refuses that, Bob has his own), and
// each has applications of his own. The list, the default's row, grant, revoke and Make Default
// each work on the chosen one alone.
TEST_P(ProvisioningDb, EachOfTwoUsersOfOneNumberIsProvisionedAsChosen) {
    const Twins twins = AddTwins();
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    const std::int64_t weather = AddApplication("Weather", "weather", true);
    const std::vector<std::string> annRows{"Bank=n", "News=y"};
    const std::vector<std::string> bobRows{"Bank=y", "Weather=n"};
    // The setUp lambda resets just the twins' rows to the same starting state before every case,
    // so each case is checked against annRows and bobRows, not against what an earlier case left.
    const auto setUp = [&] {
        Connect().execute("delete from SMS_APPLICATION_APP_USER where App_User_Id in (?, ?)",
                          {*twins.ann.id, *twins.bob.id});
        Provision(news, *twins.ann.id, "y");
        Provision(bank, *twins.ann.id, "n");
        Provision(bank, *twins.bob.id, "y");
        Provision(weather, *twins.bob.id, "n");
    };
    setUp();
    UserProvisioning dialog(*db_);
    struct Listing {
        const UserRow& user;
        std::vector<std::string> apps;
        const char* defaultApp;
    };
    for (const Listing& user : {Listing{twins.ann, {"Bank", "News"}, "News"},
                                Listing{twins.bob, {"Bank", "Weather"}, "Bank"}}) {
        SCOPED_TRACE(user.user.firstName);
        std::vector<std::string> listed = Listed(user.user);
        // The 7 passed in lies outside both two-row lists, so the range check rules out the
        // current row coming back unchanged.
        const int row = dialog.FindDefaultApp(user.user, listed, 7);
        ASSERT_TRUE(row >= 0 && row < static_cast<int>(listed.size())) << row;
        EXPECT_EQ(listed[static_cast<std::size_t>(row)], user.defaultApp);
        // Sorted only after the default's name has been read, because the row index refers to the
        // order as listed.
        std::ranges::sort(listed);
        EXPECT_EQ(listed, user.apps);
    }

    using Action = std::function<bool(const UserRow&)>;
    // Sets the shared ProvisionUser before granting, since GrantApplication takes its user from
    // there.
    const auto grant = [](const char* app) -> Action {
        return [app](const UserRow& user) {
            ProvisionUser = user;
            return GrantApplication(std::string(app)) == GrantResult::Granted;
        };
    };
    // The dialog is captured by reference; the Case table below is used only while it lives.
    const auto revoke = [&](const char* app) -> Action {
        return [&dialog, app](const UserRow& user) {
            return dialog.Revoke(std::string(app), user) == UserProvisioning::RevokeResult::Revoked;
        };
    };
    const auto makeDefault = [&](const char* app) -> Action {
        return [&dialog, app](const UserRow& user) {
            return dialog.MakeDefault(user, std::string(app));
        };
    };
    struct Case {
        const char* what;
        bool bob;  // else Ann
        Action run;
        std::vector<std::string> after;
        // How many messages the action shows: one for a revoke's confirmation question, none
        // otherwise.
        std::size_t questions;
    };
    const Case cases[] = {
        {"grant Weather to Ann", false, grant("Weather"), {"Bank=n", "News=y", "Weather=n"}, 0},
        {"grant News to Bob", true, grant("News"), {"Bank=y", "News=n", "Weather=n"}, 0},
        {"revoke Bank from Ann", false, revoke("Bank"), {"News=y"}, 1},
        {"revoke Bank from Bob", true, revoke("Bank"), {"Weather=n"}, 1},
        {"Make Default Bank for Ann", false, makeDefault("Bank"), {"Bank=y", "News=n"}, 0},
        {"Make Default Weather for Bob", true, makeDefault("Weather"), {"Bank=n", "Weather=y"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUp();
        ui::ScriptedMessages shown;
        EXPECT_TRUE(c.run(c.bob ? twins.bob : twins.ann));
        EXPECT_EQ(shown.texts().size(), c.questions) << ::testing::PrintToString(shown.texts());
        // The twin not acted on must still hold exactly his starting rows.
        EXPECT_EQ(ProvisionedTo(*twins.ann.id), c.bob ? annRows : c.after);
        EXPECT_EQ(ProvisionedTo(*twins.bob.id), c.bob ? c.after : bobRows);
    }
    // Ann Lee (4401) is never a twin, and no case reached her.
    EXPECT_EQ(Provisioned("4401"), std::vector<std::string>{}) << "Ann Lee has nothing";
}

// Bob Two, who shares Ann One's number, was deleted by another designer since the list was filled,
// or his key now carries another number: nothing finds Ann in his place. His list is empty
// and has no default; Make Default, revoke and grant each say that he changed, and write
// nothing.
TEST_P(ProvisioningDb, ATwinGoneSinceTheListWasFilledIsNotReplacedByTheOther) {
    const Twins twins = AddTwins();
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    // Both twins hold Bank as their default, so a step that fell back on Ann would show up in her
    // row.
    Provision(bank, *twins.ann.id, "y");
    Provision(bank, *twins.bob.id, "y");
    struct Case {
        const char* what;
        std::vector<std::string> sql;  // each with Bob's key as its parameter
        std::vector<std::string> bobLeft;
    };
    const Case cases[] = {
        {"renumbered",
         {"update APP_USER set APP_USER_MOBILE_NO = '5559' where APP_USER_ID = ?"},
         {"Bank=y"}},
        {"deleted",
         {"delete from SMS_APPLICATION_APP_USER where App_User_Id = ?",
          "delete from APP_USER where APP_USER_ID = ?"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases build on each other: the deletion in the second runs on a Bob already
        // renumbered by the first.
        for (const std::string& sql : c.sql) {
            Connect().execute(sql, {*twins.bob.id});
        }
        // The dialog is made after the change, so nothing it reads finds Bob under his old number.
        UserProvisioning dialog(*db_);
        ui::ScriptedMessages shown;
        EXPECT_EQ(Listed(twins.bob), std::vector<std::string>{});
        EXPECT_EQ(dialog.FindDefaultApp(twins.bob, {"Bank"}, 7), -1);
        EXPECT_FALSE(dialog.MakeDefault(twins.bob, "Bank"));
        EXPECT_EQ(dialog.Revoke("Bank", twins.bob), UserProvisioning::RevokeResult::UserChanged);
        ProvisionUser = twins.bob;
        EXPECT_EQ(GrantApplication("News"), GrantResult::UserChanged);
        const std::string changed = UserChangedMessage(twins.bob);
        // Only the revoke asks its question, before it finds that Bob changed; the other three
        // steps say so at once.
        EXPECT_EQ(shown.texts(),
                  (std::vector<std::string>{changed, "Are you sure you want to revoke 'Bank'.",
                                            changed, changed}));
        EXPECT_EQ(ProvisionedTo(*twins.ann.id), std::vector<std::string>{"Bank=y"});
        EXPECT_EQ(ProvisionedTo(*twins.bob.id), c.bobLeft);
    }
}

// A failure before the commit changes nothing and is reported as such; a failed reopen after
// the commit leaves the change made and reported as made. Either failure is shown.
TEST_P(ProvisioningDb, FailedMakeDefaultIsShownAndReportedAsTheDataStands) {
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    struct Case {
        const char* name;
        long nth;
        const char* function;
        bool changed;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // The reopen, the user's lock, two id reads, 'y', then the 'n' update.
        {"the second update", ExecsPerOpen() + 5, "SQLExecDirect", false, {"Bank=n", "News=y"}},
        // The open before the change, then the reopen.
        {"the reopen after the commit", 2, "SQLDriverConnect", true, {"Bank=y", "News=n"}},
    };
    // Each case resets Ann's rows first, so it starts from Bank=n, News=y whatever the previous
    // case committed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect().execute("delete from SMS_Application_App_User where App_User_Id = ?", {ann_});
        Provision(news, ann_, "y");
        Provision(bank, ann_, "n");
        const std::size_t seen = messages.shown().size();
        UserProvisioning dialog(*db_);
        odbc::fault::Scope faults;
        // Counting after the open's own calls: the lock is 1, the id reads 2 and 3, 'y' is 4, so
        // ExecsPerOpen() + 5 lands on the 'n' update.
        odbc::fault::FailAt(c.nth, c.function);
        // The return value follows the data: false when the rollback left nothing changed, true
        // when the commit had already happened.
        EXPECT_EQ(dialog.MakeDefault(Ann(), "Bank"), c.changed);
        ASSERT_TRUE(odbc::fault::Fired());
        odbc::fault::Clear();
        EXPECT_EQ(Provisioned("4401"), c.rows);
        ASSERT_EQ(messages.shown().size(), seen + 1);
        EXPECT_NE(messages.shown().back().text.find("Injected failure"), std::string::npos);
        // After either failure, the dialog's connection is left closed.
        EXPECT_FALSE(db_->isOpen());
    }
}

TEST_P(ProvisioningDb, FailureAtAnyCallOfGrantRevokeOrMakeDefaultLeavesBeforeOrAfter) {
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"grant",
         {"News=y"},
         {"Bank=n", "News=y"},
         [] { return GrantApplication("Bank") == GrantResult::Granted; }},
        {"revoke",
         {"Bank=n", "News=y"},
         {"News=y"},
         [this] {
             return UserProvisioning(*db_).Revoke("Bank", Ann()) ==
                    UserProvisioning::RevokeResult::Revoked;
         }},
        {"make default",
         {"Bank=n", "News=y"},
         {"Bank=y", "News=n"},
         [this] { return UserProvisioning(*db_).MakeDefault(Ann(), "Bank"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setUp = [&] {
            Connect().execute("delete from SMS_APPLICATION_APP_USER");
            for (const std::string& row : c.before) {
                // rfind at position 0 tests for a "News" prefix, and the last character is the
                // flag. For example, "Bank=n" provisions Bank with "n".
                Provision(row.rfind("News", 0) == 0 ? news : bank, ann_,
                          row.substr(row.size() - 1));
            }
        };
        setUp();
        long failures = 0;
        // nth is tried from 1 to 299, each run failing only that one ODBC call.
        for (long nth = 1; nth < 300; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth));
            // Closed first so that every run opens afresh and its calls are numbered alike from
            // one try to the next.
            db_->close();
            odbc::fault::Scope faults;
            odbc::fault::FailAt(nth);
            const bool done = c.run();
            const bool fired = odbc::fault::Fired();
            odbc::fault::Clear();
            const std::vector<std::string> now = Provisioned("4401");
            // Unchanged data must mean the fault fired and the operation reported failure.
            if (now == c.before) {
                ASSERT_TRUE(fired);
                ASSERT_FALSE(done) << "nothing changed: no success";
                ++failures;
                continue;
            }
            // Any change must be the whole change, never a partial one.
            ASSERT_EQ(now, c.after) << "never between";
            ASSERT_TRUE(done) << "changed: reported as done, also when a later call failed";
            // No fault fired means nth lies past the operation's last call, so every position has
            // been tried.
            if (!fired) {
                break;
            }
            // The fault came after the commit, so the rows are reset before the next position.
            setUp();
        }
        // At least three positions must have failed before the commit; a smaller count means too
        // few calls were really tried.
        EXPECT_GT(failures, 2);
    }
}

TEST_P(ProvisioningDb, UsersAndThePickerList) {
    UserProvisioning dialog(*db_);
    std::optional<std::vector<UserRow>> users = dialog.Users();
    ASSERT_TRUE(users.has_value());
    // Sorted by number, so 4401 (Ann) comes before 4402 (Bob).
    std::ranges::sort(*users, {}, &UserRow::mobileNo);
    EXPECT_EQ(*users, (std::vector<UserRow>{Ann(), Bob()})) << "each with the key of his row";
    EXPECT_FALSE(db_->isOpen()) << "closed after the users are read";

    // Draft, the one application added with false, is not among them.
    std::optional<std::vector<AppRow>> compiled = CompiledApps();
    ASSERT_TRUE(compiled.has_value());
    std::ranges::sort(*compiled, {}, &AppRow::name);
    EXPECT_EQ(*compiled,
              (std::vector<AppRow>{{"Bank", "bank", ""}, {"News", "news", "Headlines by SMS"}}))
        << "only applications with transitions are compiled";
    EXPECT_TRUE(Shown().empty());
}

TEST_P(ProvisioningDb, FailedRefillIsShownAndLeavesTheListEmpty) {
    Provision(Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'"), ann_, "y");
    UserProvisioning dialog(*db_);
    odbc::fault::Scope faults;
    odbc::fault::FailAt(ExecsPerOpen() + 1, "SQLExecDirect");  // after the reopen
    // The failed read returns an empty list rather than the News row she has, and shows the
    // driver's message.
    EXPECT_TRUE(dialog.ProvisionedApps(Ann()).empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
    EXPECT_NE(messages.shown()[0].text.find("Injected failure"), std::string::npos);
}

// Every test above runs once for each engine, named by EngineTestName.
INSTANTIATE_TEST_SUITE_P(Engines, ProvisioningDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
