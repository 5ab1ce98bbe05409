// Add New User against each engine: the row it inserts (values bound, key assigned as the engine
// assigns it), the uniqueness check of the mobile number, the users reload signal, and failures.
#include <gtest/gtest.h>

#include "designers_at_once.h"
#include "users_db_fixture.h"
#include "vpx/admin/add_user.h"
#include "vpx/admin/user_messages.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry.h"

namespace vpx::admin::testing {
namespace {

using AddUserDb = UsersDbTest;

TEST_P(AddUserDb, InsertsTheTypedValuesAsTheyAreAndSignalsUsers) {
    // Text that would end a literal or a statement reaches the table unchanged.
    const NewUser user{"Bo\"b); drop --", "Tables)", "447973123123"};
    ASSERT_TRUE(AddNewUser(user));

    // Each entry reads caption|icon|text. The caption of a successful add ends with a full stop.
    EXPECT_EQ(ShownFull(), (std::vector<std::string>{
                               "VPX Statewright.|information|User 'Bo\"b); drop -- Tables)' added "
                               "successfully."}));
    // Count binds its arguments, so the comparison is exact whatever the names hold.
    EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_FIRST_NAME = ? and "
                    "APP_USER_SUR_NAME = ? and APP_USER_MOBILE_NO = ?",
                    {user.firstName, user.lastName, user.mobileNo}),
              1);
    EXPECT_EQ(UsersReload(), "edited") << "the server is told that users changed";
    EXPECT_FALSE(document::ConfigDatabase() && document::ConfigDatabase()->isOpen())
        << "the signal closes the shared connection after it";

    ASSERT_TRUE(AddNewUser({"Second", "User", "447973000002"}));
    // On EngineOracle, two adds give a highest key of 2 and a next sequence value of 3. This shows
    // the sequence was drawn once per insert.
    if (engine() == document::EngineOracle) {
        EXPECT_EQ(Count("select max(APP_USER_ID) from APP_USER"), 2)
            << "keys come from seq_user_id";
        EXPECT_EQ(Count("select seq_user_id.nextval from dual"), 3);
    } else {
        EXPECT_EQ(Count("select count(distinct APP_USER_ID) from APP_USER"), 2)
            << "the identity column assigns each user a key";
    }
}

TEST_P(AddUserDb, FailureAtAnyCallAddsTheUserWithItsSignalOrNeither) {
    const NewUser user{"Ann", "Lee", "447973123123"};
    // Gives the number of users with this mobile number, then the users mark. For example, "1
    // edited" after a full add.
    auto state = [&] {
        return std::to_string(Count("select count(*) from APP_USER where APP_USER_MOBILE_NO = ?",
                                    {user.mobileNo})) +
               " " + UsersReload();
    };
    const std::string before = state();
    odbc::fault::Scope faults;
    long failures = 0;
    for (long nth = 1; nth < 300; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        // Each run reconnects, so the injected failure can also land on opening the connection.
        document::ReleaseConfigDatabase();
        odbc::fault::FailAt(nth);
        const bool added = AddNewUser(user);
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        const std::string now = state();
        // A refused add must leave both the row count and the mark exactly as they were.
        if (!added) {
            ASSERT_TRUE(fired);
            ASSERT_EQ(now, before);
            ++failures;
            continue;
        }
        ASSERT_EQ(now, "1 edited");
        if (!fired) {
            break;
        }
        // Removes the added user and clears the mark, so the next n starts from the same state.
        Connect().execute("delete from APP_USER");
        Connect().execute("update App_Reload set Users = NULL");
    }
    EXPECT_GT(failures, 3);
}

TEST_P(AddUserDb, MobileNumberAlreadyStoredIsRefusedAndNothingIsWritten) {
    // The stored number matches the new one exactly. The refusal's caption has no trailing full
    // stop.
    AddUserRow("Ann", "Lee", "447700900001");
    EXPECT_FALSE(AddNewUser({"Bob", "Stone", "447700900001"}));
    EXPECT_EQ(ShownFull(), (std::vector<std::string>{
                               "VPX Statewright|information|Cannot add user 'Bob Stone' as User "
                               "Mobile No is not unique."}));
    EXPECT_EQ(Count("select count(*) from APP_USER"), 1);
    EXPECT_EQ(UsersReload(), "") << "a refused user sends no signal";
}

// Two designers add one mobile number at the same moment, round after round: one user is
// added, the other designer is told the number is not unique and inserts nothing.
TEST_P(AddUserDb, TwoAddingOneNumberAtOnceLeaveOneUser) {
    constexpr int kRounds = 24;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round uses a fresh number: round 0 gives "4477009100" and round 23 gives
        // "4477009123".
        const std::string mobile = "4477009" + std::to_string(100 + round);
        const auto user = [&](int i) { return NewUser{"Ann" + std::to_string(i), "Lee", mobile}; };
        document::testing::DesignersAtOnce designers(
            2, [&](int i) { return AddNewUser(user(i)) ? 0 : 1; });
        designers.Go();
        const auto outcomes = designers.Finish();
        ASSERT_EQ(outcomes.size(), 2u);
        // Status 0 means added and 1 means refused, so a sum of 1 means exactly one of each.
        ASSERT_EQ(outcomes[0].status + outcomes[1].status, 1) << "one adds, one is refused";
        const int winner = outcomes[0].status == 0 ? 0 : 1;
        const NewUser added = user(winner);
        const NewUser refused = user(1 - winner);
        EXPECT_EQ(outcomes[winner].messages, std::vector<std::string>{"User '" + added.firstName +
                                                                      " Lee' added successfully."});
        EXPECT_EQ(outcomes[1 - winner].messages,
                  std::vector<std::string>{"Cannot add user '" + refused.firstName +
                                           " Lee' as User Mobile No is not unique."});
        ASSERT_EQ(Count("select count(*) from APP_USER where APP_USER_MOBILE_NO = ? and "
                        "APP_USER_FIRST_NAME = ?",
                        {mobile, added.firstName}),
                  1);
        // Each round adds exactly one user, so the total after round r is r + 1.
        ASSERT_EQ(Count("select count(*) from APP_USER"), round + 1)
            << "the refused designer inserted nothing";
    }
}

TEST_P(AddUserDb, FailedInsertShowsTheDriverTextAndSendsNoSignal) {
    odbc::fault::Scope faults;
    // The check opens and selects, then the insert opens, locks the users, selects again and
    // inserts.
    const long open = ExecsPerOpen();
    // If opening a connection runs n statements, the check uses n + 1 and the second open n more.
    // The lock and the second select follow, so the insert is call 2n + 4.
    odbc::fault::FailAt(2 * open + 4, "SQLExecDirect");
    EXPECT_FALSE(AddNewUser({"Ann", "Lee", "447700900001"}));
    ASSERT_TRUE(odbc::fault::Fired());
    ASSERT_EQ(messages.shown().size(), 1u);
    // The insert step reports with the full-stop caption and the information icon.
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright.");
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Information);
    EXPECT_NE(messages.shown()[0].text.find("Injected failure in SQLExecDirect"), std::string::npos)
        << messages.shown()[0].text;
    EXPECT_EQ(Count("select count(*) from APP_USER"), 0);
    EXPECT_EQ(UsersReload(), "");
}

TEST_P(AddUserDb, NameTheEditTakesButTheColumnDoesNotIsRefusedByTheDatabase) {
    // Fifty characters: the edit's limit; SQL Server's column holds twenty.
    const std::string name(UserNameMaxChars, 'n');
    // The name is UserNameMaxChars long. It fits the column on every engine except
    // EngineSqlServer.
    const bool fits = engine() != document::EngineSqlServer;
    EXPECT_EQ(AddNewUser({name, "Lee", "447700900001"}), fits);
    EXPECT_EQ(Count("select count(*) from APP_USER"), fits ? 1 : 0);
    // Exactly one message either way: the success notice or the driver's refusal.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright.");
    if (!fits) {
        EXPECT_NE(messages.shown()[0].text.find("App_User_First_Name"), std::string::npos)
            << "the driver's text: " << messages.shown()[0].text;
        EXPECT_EQ(UsersReload(), "");
    }
}

TEST_P(AddUserDb, FailedUniquenessCheckRefusesWithTheDriverText) {
    odbc::fault::Scope faults;
    // The first statement after the check's connection is opened is its uniqueness select.
    odbc::fault::FailAt(ExecsPerOpen() + 1, "SQLExecDirect");
    EXPECT_FALSE(AddNewUser({"Ann", "Lee", "447700900001"}));
    ASSERT_EQ(messages.shown().size(), 1u);
    // Failures in the uniqueness check use the caption without a full stop and no icon.
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::None);
    EXPECT_NE(messages.shown()[0].text.find("Injected failure"), std::string::npos);
    EXPECT_EQ(Count("select count(*) from APP_USER"), 0);
}

TEST_P(AddUserDb, ConnectionFailuresAreReportedByEachStep) {
    // The check applies the server rule ("ORA-12545") or shows the driver's text; the insert
    // alone sends the user to Schemion.
    struct Case {
        const char* dsn;
        bool serverMessage;
    };
    for (const Case& c :
         {Case{document::testing::UnreachableOracleDsn, true}, Case{"no_such_source", false}}) {
        SCOPED_TRACE(c.dsn);
        // A fresh message recorder for each case, so the count of two belongs to this DSN only.
        ui::ScriptedMessages shown;
        ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                        document::UserDsnValue, c.dsn),
                  registry::Status::Ok);
        // The check and the insert are called on their own. Each fails to connect and shows its
        // own message.
        EXPECT_FALSE(ValidateNewUser({"Ann", "Lee", "1"}));
        EXPECT_FALSE(InsertUser({"Ann", "Lee", "1"}));
        ASSERT_EQ(shown.shown().size(), 2u);
        EXPECT_EQ(shown.shown()[0].caption, "VPX Statewright");
        EXPECT_EQ(shown.shown()[0].icon, ui::Icon::Information);
        if (c.serverMessage) {
            EXPECT_EQ(shown.shown()[0].text, document::ServerNotInitialisedMessage);
        } else {
            EXPECT_NE(shown.shown()[0].text, document::ServerNotInitialisedMessage);
            EXPECT_FALSE(shown.shown()[0].text.empty());
        }
        EXPECT_EQ(shown.shown()[1].caption, "VPX Statewright.");
        EXPECT_EQ(shown.shown()[1].text, document::NoConfigDatabaseMessage);
    }
    EXPECT_EQ(UsersReload(), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, AddUserDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
