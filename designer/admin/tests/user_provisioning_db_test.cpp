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

class ProvisioningDb : public UsersDbTest {
  protected:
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
        reloadBefore_ = ReloadRow();
        ProvisionUserMobileNo = "4401";
        DefaultAppRow = -1;
    }

    void TearDown() override {
        EXPECT_EQ(ReloadRow(), reloadBefore_) << "provisioning sends the server no signal";
        UsersDbTest::TearDown();
    }

    // The application names the list shows, in the order it shows them.
    std::vector<std::string> Listed(const std::string& mobile) {
        std::vector<std::string> names;
        for (const AppRow& app : UserProvisioning(*db_).ProvisionedApps(mobile)) {
            names.insert(names.begin(), app.name);  // each row goes in at the top
        }
        return names;
    }

    std::int64_t ann_ = 0;
    std::int64_t bob_ = 0;
    std::string reloadBefore_;
};

TEST_P(ProvisioningDb, FirstGrantBecomesTheDefaultTheSecondDoesNot) {
    EXPECT_EQ(GrantApplication("News"), GrantResult::Granted);
    EXPECT_EQ(GrantApplication("Bank"), GrantResult::Granted);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n", "News=y"}));
    EXPECT_TRUE(Provisioned("4402").empty());
    EXPECT_TRUE(Shown().empty());

    UserProvisioning dialog(*db_);
    std::vector<AppRow> apps = dialog.ProvisionedApps("4401");
    std::ranges::sort(apps, {}, &AppRow::name);
    EXPECT_EQ(apps,
              (std::vector<AppRow>{{"Bank", "bank", ""}, {"News", "news", "Headlines by SMS"}}));
    EXPECT_TRUE(db_->isOpen()) << "the connection stays open for the dialog's later reads";
    // The default's row is found by name, ignoring letter case.
    EXPECT_EQ(dialog.FindDefaultApp("4401", {"Bank", "NEWS"}, 7), 1);
    EXPECT_EQ(dialog.FindDefaultApp("4402", {"Bank"}, 7), -1) << "a user without a default";
    EXPECT_EQ(dialog.FindDefaultApp(std::nullopt, {"Bank"}, 7), 7) << "no user: unchanged";
    EXPECT_EQ(GrantSettleMilliseconds(), engine() == document::EngineAccess ? 2900 : 0);
}

TEST_P(ProvisioningDb, DefaultFollowsTheDatabaseNotTheListOnScreen) {
    // Another designer provisioned News to the user after this dialog filled its list.
    Provision(Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'"), ann_, "y");
    EXPECT_EQ(GrantApplication("Bank"), GrantResult::Granted);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n", "News=y"}))
        << "one default only";
    // And the other way: the user's applications were revoked elsewhere.
    Connect().execute("delete from SMS_APPLICATION_APP_USER");
    EXPECT_EQ(GrantApplication("News"), GrantResult::Granted);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}))
        << "the user is not left without a default";
}

TEST_P(ProvisioningDb, GrantingAnApplicationTheUserHasIsRefusedAndWritesNothing) {
    Provision(Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'"), ann_, "y");
    EXPECT_EQ(GrantApplication("News"), GrantResult::AlreadyProvisioned);
    EXPECT_EQ(ShownFull(),
              (std::vector<std::string>{"VPX Statewright|none|Selected application is already "
                                        "provisioned for user"}));
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}));
    EXPECT_EQ(GrantApplication(std::nullopt), GrantResult::NothingSelected);
    EXPECT_EQ(Count("select count(*) from SMS_APPLICATION_APP_USER"), 1);
}

TEST_P(ProvisioningDb, RevokeRemovesTheApplicationFromTheSelectedUserOnly) {
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    Provision(news, ann_, "y");
    Provision(bank, ann_, "n");
    Provision(news, bob_, "y");
    UserProvisioning dialog(*db_);

    messages.Push(ui::Answer::No);
    EXPECT_EQ(dialog.Revoke("News", "4401"), UserProvisioning::RevokeResult::Declined);
    EXPECT_EQ(ShownFull(),
              (std::vector<std::string>{"VPX Statewright|question|Are you sure you want to "
                                        "revoke 'News'."}));
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n", "News=y"}));

    EXPECT_EQ(dialog.Revoke("News", "4401"), UserProvisioning::RevokeResult::Revoked);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=n"}))
        << "revoking the default leaves no default";
    EXPECT_EQ(Provisioned("4402"), (std::vector<std::string>{"News=y"}));
    EXPECT_EQ(dialog.FindDefaultApp("4401", Listed("4401"), 0), -1);

    ui::ScriptedMessages none;
    EXPECT_EQ(dialog.Revoke(std::nullopt, "4401"), UserProvisioning::RevokeResult::NoApplication);
    EXPECT_EQ(ShownFull().size(), 2u);
    EXPECT_EQ(none.texts(), (std::vector<std::string>{SelectApplicationFirstMessage}));
}

TEST_P(ProvisioningDb, MakeDefaultLeavesExactlyOneDefaultAndItsRowIsFound) {
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    Provision(news, ann_, "y");
    Provision(bank, ann_, "n");
    Provision(bank, bob_, "y");
    Provision(news, bob_, "n");
    UserProvisioning dialog(*db_);
    ASSERT_TRUE(dialog.MakeDefault("4401", "Bank"));
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"Bank=y", "News=n"}));
    EXPECT_EQ(Provisioned("4402"), (std::vector<std::string>{"Bank=y", "News=n"}))
        << "the other user's flags stay";
    EXPECT_TRUE(db_->isOpen()) << "reopened for finding the new default";
    const std::vector<std::string> listed = Listed("4401");
    const int row = dialog.FindDefaultApp("4401", listed, -1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(listed[static_cast<std::size_t>(row)], "Bank");
    EXPECT_TRUE(Shown().empty());

    struct Case {
        std::optional<std::string> mobile;
        std::optional<std::string> app;
        const char* message;
    };
    for (const Case& c : {Case{std::nullopt, "Bank", SelectUserFirstMessage},
                          Case{"4401", std::nullopt, SelectApplicationFirstMessage}}) {
        ui::ScriptedMessages shown;
        EXPECT_FALSE(dialog.MakeDefault(c.mobile, c.app));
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
        UserProvisioning dialog(*db_);
        const std::vector<std::string> listed = Listed("4401");
        ASSERT_NE(std::ranges::find(listed, c.app), listed.end()) << "listed before it went";
        for (const std::string& sql : c.sql) {
            Connect().execute(sql, {std::string(c.app) == "Bank" ? bank : gone});
        }
        ui::ScriptedMessages shown;
        EXPECT_FALSE(dialog.MakeDefault("4401", c.app)) << "nothing changed";
        EXPECT_EQ(Provisioned("4401"), c.left);
        ASSERT_EQ(shown.shown().size(), 1u);
        EXPECT_EQ(shown.shown()[0].caption, "Statewright");
        EXPECT_EQ(shown.shown()[0].icon, ui::Icon::Information);
        EXPECT_EQ(shown.shown()[0].text, NoLongerProvisionedMessage);
        EXPECT_FALSE(db_->isOpen());
    }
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
    EXPECT_EQ(GrantApplication(other), GrantResult::Granted);
    EXPECT_EQ(Provisioned("4401"), flags(nullptr, "y"));
    EXPECT_EQ(GrantApplication(twin), GrantResult::Granted) << "the other one is not his yet";
    EXPECT_EQ(Provisioned("4401"), flags("n", "y"));
    UserProvisioning dialog(*db_);
    EXPECT_TRUE(dialog.MakeDefault("4401", twin));
    EXPECT_EQ(Provisioned("4401"), flags("y", "n"));
    EXPECT_EQ(dialog.Revoke(other, "4401"), UserProvisioning::RevokeResult::Revoked);
    EXPECT_EQ(Provisioned("4401"), flags("y", nullptr));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Are you sure you want to revoke '" + other +
                                                 "'."}))
        << "only the question of the revoke";
}

// Two users whose numbers the engine's comparison takes for equal ("4479010" and "4479010 "):
// the list, grant, revoke, Make Default and the default's row each find exactly the user whose
// stored number they are given. The "Oracle" schema keeps numbers unique as its engine compares
// them, so there the second number is not stored, and nothing is found or changed by it.
TEST_P(ProvisioningDb, EveryStepFindsTheUserByHisStoredNumberExactly) {
    const bool twinsStored = engine() != document::EngineOracle;
    const std::int64_t news = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'News'");
    const std::int64_t bank = Count("select APP_ID from SMS_APPLICATION where APP_NAME = 'Bank'");
    const std::string plain = "4479010";
    const std::string blank = "4479010 ";
    const std::int64_t first = AddUserRow("Eve", "Plain", plain);
    Provision(news, first, "y");
    Provision(bank, first, "n");
    std::int64_t second = -1;
    if (twinsStored) {
        second = AddUserRow("Fay", "Blank", blank);
        Provision(bank, second, "y");
    }
    const std::vector<std::string> firstRows{"Bank=n", "News=y"};
    UserProvisioning dialog(*db_);
    EXPECT_EQ(Listed(blank),
              twinsStored ? std::vector<std::string>{"Bank"} : std::vector<std::string>{});
    EXPECT_EQ(dialog.FindDefaultApp(blank, {"News", "Bank"}, 7), twinsStored ? 1 : -1);

    // Make Default of his own default: nothing of the other user's changes.
    {
        ui::ScriptedMessages shown;
        EXPECT_EQ(dialog.MakeDefault(blank, "Bank"), twinsStored);
        EXPECT_EQ(shown.texts(), twinsStored
                                     ? std::vector<std::string>{}
                                     : std::vector<std::string>{NoLongerProvisionedMessage});
    }
    EXPECT_EQ(ProvisionedTo(first), firstRows);
    EXPECT_EQ(ProvisionedTo(second),
              twinsStored ? std::vector<std::string>{"Bank=y"} : std::vector<std::string>{});

    EXPECT_EQ(dialog.Revoke("Bank", blank), UserProvisioning::RevokeResult::Revoked);
    EXPECT_EQ(ProvisionedTo(first), firstRows) << "his Bank is not revoked with the other's";
    EXPECT_EQ(ProvisionedTo(second), std::vector<std::string>{});

    ProvisionUserMobileNo = blank;
    EXPECT_EQ(GrantApplication("News"),
              twinsStored ? GrantResult::Granted : GrantResult::AlreadyProvisioned);
    EXPECT_EQ(ProvisionedTo(first), firstRows);
    EXPECT_EQ(ProvisionedTo(second),
              twinsStored ? std::vector<std::string>{"News=y"} : std::vector<std::string>{});

    // And the plain number finds the plain user only.
    EXPECT_TRUE(dialog.MakeDefault(plain, "Bank"));
    EXPECT_EQ(ProvisionedTo(first), (std::vector<std::string>{"Bank=y", "News=n"}));
    EXPECT_EQ(ProvisionedTo(second),
              twinsStored ? std::vector<std::string>{"News=y"} : std::vector<std::string>{});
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
        // The reopen, two id reads, 'y', then the 'n' update.
        {"the second update", ExecsPerOpen() + 4, "SQLExecDirect", false, {"Bank=n", "News=y"}},
        // The open before the change, then the reopen.
        {"the reopen after the commit", 2, "SQLDriverConnect", true, {"Bank=y", "News=n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect().execute("delete from SMS_Application_App_User where App_User_Id = ?", {ann_});
        Provision(news, ann_, "y");
        Provision(bank, ann_, "n");
        const std::size_t seen = messages.shown().size();
        UserProvisioning dialog(*db_);
        odbc::fault::Scope faults;
        odbc::fault::FailAt(c.nth, c.function);
        EXPECT_EQ(dialog.MakeDefault("4401", "Bank"), c.changed);
        ASSERT_TRUE(odbc::fault::Fired());
        odbc::fault::Clear();
        EXPECT_EQ(Provisioned("4401"), c.rows);
        ASSERT_EQ(messages.shown().size(), seen + 1);
        EXPECT_NE(messages.shown().back().text.find("Injected failure"), std::string::npos);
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
             return UserProvisioning(*db_).Revoke("Bank", "4401") ==
                    UserProvisioning::RevokeResult::Revoked;
         }},
        {"make default",
         {"Bank=n", "News=y"},
         {"Bank=y", "News=n"},
         [this] { return UserProvisioning(*db_).MakeDefault("4401", "Bank"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setUp = [&] {
            Connect().execute("delete from SMS_APPLICATION_APP_USER");
            for (const std::string& row : c.before) {
                Provision(row.rfind("News", 0) == 0 ? news : bank, ann_,
                          row.substr(row.size() - 1));
            }
        };
        setUp();
        long failures = 0;
        for (long nth = 1; nth < 300; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth));
            db_->close();
            odbc::fault::Scope faults;
            odbc::fault::FailAt(nth);
            const bool done = c.run();
            const bool fired = odbc::fault::Fired();
            odbc::fault::Clear();
            const std::vector<std::string> now = Provisioned("4401");
            if (now == c.before) {
                ASSERT_TRUE(fired);
                ASSERT_FALSE(done) << "nothing changed: no success";
                ++failures;
                continue;
            }
            ASSERT_EQ(now, c.after) << "never between";
            ASSERT_TRUE(done) << "changed: reported as done, also when a later call failed";
            if (!fired) {
                break;
            }
            setUp();
        }
        EXPECT_GT(failures, 2);
    }
}

TEST_P(ProvisioningDb, UsersAndThePickerList) {
    UserProvisioning dialog(*db_);
    std::optional<std::vector<UserRow>> users = dialog.Users();
    ASSERT_TRUE(users.has_value());
    std::ranges::sort(*users, {}, &UserRow::mobileNo);
    EXPECT_EQ(*users, (std::vector<UserRow>{{"Ann", "Lee", "4401"}, {"Bob", "Stone", "4402"}}));
    EXPECT_FALSE(db_->isOpen()) << "closed after the users are read";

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
    EXPECT_TRUE(dialog.ProvisionedApps("4401").empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
    EXPECT_NE(messages.shown()[0].text.find("Injected failure"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, ProvisioningDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
