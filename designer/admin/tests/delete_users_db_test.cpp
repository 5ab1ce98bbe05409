// Delete Users against each engine: the list it opens with, the deletion of users with their
// provisioning rows, the one question and the one users signal, and the failure paths.
#include <gtest/gtest.h>

#include "users_db_fixture.h"
#include "vpx/admin/delete_users.h"
#include "vpx/admin/setup_check.h"
#include "vpx/admin/user_messages.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/odbc/fault.h"
#include "vpx/shared/display_text.h"

namespace vpx::admin::testing {
namespace {

// SetUp adds the News application and four users. It provisions Ann, Bob and Dee to News; Cy has
// no provisioning row.
class DeleteUsersDb : public UsersDbTest {
  protected:
    void SetUp() override {
        UsersDbTest::SetUp();
        // Returns early so that nothing touches the database after the base set-up failed or
        // skipped.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        news_ = AddApplication("News", "news", true);
        ann_.id = AddUserRow("Ann", "Lee", "4401");
        bob_.id = AddUserRow("Bob", "Stone", "4402");
        cy_.id = AddUserRow("Cy", "Park", "4403");
        // Dee is not kept in a field. He is never selected, so he is the user who stays.
        const std::int64_t dee = AddUserRow("Dee", "Moss", "4404");
        Provision(news_, *ann_.id, "y");
        Provision(news_, *bob_.id, "y");
        Provision(news_, dee, "y");
    }

    // The id of the News application, used by later provisioning in the tests.
    std::int64_t news_ = 0;
    // The users' rows as the list reads them.
    UserRow ann_{"Ann", "Lee", "4401"};
    UserRow bob_{"Bob", "Stone", "4402"};
    UserRow cy_{"Cy", "Park", "4403"};
};

TEST_P(DeleteUsersDb, LoadListsTheUsersAndKeepsTheConnectionOpen) {
    DeleteUsers dialog(*db_);
    UserList list = dialog.Load();
    ASSERT_EQ(list.outcome, UserList::Outcome::Filled);
    std::vector<std::string> mobiles;
    for (const UserRow& user : list.rows) {
        mobiles.push_back(user.mobileNo);
    }
    // Sorted because the test does not depend on the order the list comes back in.
    std::ranges::sort(mobiles);
    EXPECT_EQ(mobiles, (std::vector<std::string>{"4401", "4402", "4403", "4404"}));
    auto ann = std::ranges::find(list.rows, std::string("4401"), &UserRow::mobileNo);
    ASSERT_NE(ann, list.rows.end());
    // UserRow equality includes the id, so this checks that Load read Ann's key as SetUp stored
    // it.
    EXPECT_EQ(*ann, ann_) << "with the key of his row";
    // Load leaves the shared connection open for the deletes that follow.
    EXPECT_TRUE(db_->isOpen());
    EXPECT_TRUE(Shown().empty());
}

TEST_P(DeleteUsersDb, ThreeSelectedUsersGoWithTheirProvisioningAfterOneQuestion) {
    DeleteUsers dialog(*db_);
    ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
    DeleteOutcome outcome = dialog.Delete({ann_, bob_, cy_});
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_EQ(outcome.removed, 3u);
    // Three users give one question, not one per user, and it offers Yes and No.
    EXPECT_EQ(ShownFull(), (std::vector<std::string>{std::string("VPX Statewright|question|") +
                                                     DeleteSelectedUsersQuestion}));
    EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::YesNo);
    // Of the four users, only Dee is left, with his one News row.
    EXPECT_EQ(Count("select count(*) from APP_USER"), 1);
    EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_MOBILE_NO = '4404'"), 1);
    EXPECT_EQ(Provisioned("4404"), (std::vector<std::string>{"News=y"}))
        << "the user who stays keeps his application";
    EXPECT_EQ(Count("select count(*) from SMS_APPLICATION_APP_USER"), 1);
    EXPECT_EQ(UsersReload(), "edited");
}

TEST_P(DeleteUsersDb, OneUserIsNamedInTheQuestionAndNoKeepsEverything) {
    // Queues No as the answer to the next question.
    messages.Push(ui::Answer::No);
    DeleteUsers dialog(*db_);
    ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
    DeleteOutcome outcome = dialog.Delete({ann_});
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_EQ(outcome.removed, 0u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "This will permanently remove the user 'Ann Lee' from Varuno Plexim "
                           "database. Do you want to proceed?"}));
    EXPECT_EQ(Count("select count(*) from APP_USER"), 4);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}));
    EXPECT_EQ(UsersReload(), "") << "No sends no signal";

    // A new script that collects the messages shown from here on.
    ui::ScriptedMessages again;
    // An empty selection asks for a user instead of asking the question, and is not confirmed.
    EXPECT_FALSE(dialog.Delete({}).confirmed);
    EXPECT_EQ(again.texts(), (std::vector<std::string>{SelectUserToDeleteMessage}));
    EXPECT_EQ(UsersReload(), "");
}

TEST_P(DeleteUsersDb, FailedProvisioningDeleteRollsBackClosesAndStillSignals) {
    DeleteUsers dialog(*db_);
    ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
    // Scope keeps the injected fault from reaching the other tests.
    odbc::fault::Scope faults;
    odbc::fault::FailAt(3, "SQLExecDirect");  // after his row's lock and read, his provisioning
    DeleteOutcome outcome = dialog.Delete({ann_, bob_});
    odbc::fault::Clear();
    EXPECT_TRUE(outcome.confirmed);
    // Ann's deletion is rolled back and the loop stops before Bob, so nothing counts as removed.
    EXPECT_EQ(outcome.removed, 0u);
    // The question and then the error.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].caption, "VPX Statewright");
    EXPECT_EQ(messages.shown()[1].icon, ui::Icon::None);
    EXPECT_NE(messages.shown()[1].text.find("Injected failure"), std::string::npos);
    EXPECT_FALSE(db_->isOpen()) << "the error closes the shared connection";
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}));
    EXPECT_EQ(Count("select count(*) from APP_USER"), 4) << "the loop stops at the failure";
    EXPECT_EQ(UsersReload(), "edited") << "a confirmed Delete signals even when it failed";

    // The connection stays closed: a further Delete fails and deletes nothing.
    ui::ScriptedMessages later;
    outcome = dialog.Delete({bob_});
    EXPECT_EQ(outcome.removed, 0u);
    ASSERT_EQ(later.shown().size(), 2u);
    EXPECT_EQ(later.shown()[1].caption, "VPX Statewright");
    EXPECT_EQ(Count("select count(*) from APP_USER"), 4);
    EXPECT_EQ(Provisioned("4402"), (std::vector<std::string>{"News=y"}));
}

TEST_P(DeleteUsersDb, FailedUserDeleteKeepsTheUserWithHisProvisioning) {
    DeleteUsers dialog(*db_);
    ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
    odbc::fault::Scope faults;
    // Fails after Ann's provisioning rows are gone, so they must come back with her row.
    odbc::fault::FailAt(4, "SQLExecDirect");  // the APP_USER row's delete
    DeleteOutcome outcome = dialog.Delete({ann_, bob_});
    odbc::fault::Clear();
    EXPECT_EQ(outcome.removed, 0u);
    ASSERT_EQ(ShownFull().size(), 2u);
    // The caption here ends with a period and the text is the no-configuration-database message,
    // unlike the caption of the provisioning failure above.
    EXPECT_EQ(ShownFull()[1],
              std::string("VPX Statewright.|information|") + document::NoConfigDatabaseMessage);
    EXPECT_EQ(Provisioned("4401"), (std::vector<std::string>{"News=y"}))
        << "the provisioning rows went back with the user's row";
    EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_MOBILE_NO = '4401'"), 1);
    EXPECT_EQ(Provisioned("4402"), (std::vector<std::string>{"News=y"}));
    EXPECT_FALSE(db_->isOpen());
    EXPECT_EQ(UsersReload(), "edited");
}

// Fails the nth ODBC call of any kind, for n from 1 up. For each n the test checks that every user
// is gone whole or still there whole, and that the count reported matches what is gone.
TEST_P(DeleteUsersDb, FailureAtAnyCallDeletesEachUserWholeOrNotAtAll) {
    long failures = 0;
    for (long nth = 1; nth < 300; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        {
            // The block closes this connection before the dialog opens its own.
            odbc::Connection db = Connect();
            db.execute("delete from SMS_APPLICATION_APP_USER");
            db.execute("delete from APP_USER");
            // Clears the users signal, so UsersReload below shows only this run's signal.
            db.execute("update App_Reload set Users = NULL");
        }
        std::vector<UserRow> users{{"Ann", "X", "4401"}, {"Bob", "X", "4402"}};
        for (UserRow& user : users) {
            user.id = AddUserRow(user.firstName, user.lastName, user.mobileNo);
            Provision(news_, *user.id, "y");
        }
        DeleteUsers dialog(*db_);
        ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
        const std::size_t seen = messages.shown().size();
        odbc::fault::Scope faults;
        // No function name is given, so the nth call of any kind fails.
        odbc::fault::FailAt(nth);
        const DeleteOutcome outcome = dialog.Delete(users);
        // False when the Delete made fewer than nth calls. It then ran without a fault, so both
        // users must be gone and the loop ends.
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        std::size_t gone = 0;
        for (const char* mobile : {"4401", "4402"}) {
            const bool user = Count("select count(*) from APP_USER where APP_USER_MOBILE_NO = ?",
                                    {std::string(mobile)}) == 1;
            const bool provisioned = !Provisioned(mobile).empty();
            // The user's row and his provisioning rows exist together or not at all.
            ASSERT_EQ(user, provisioned) << mobile << ": the user and his rows go together";
            gone += user ? 0 : 1;
        }
        EXPECT_EQ(gone, outcome.removed) << "what is reported is what was deleted";
        if (gone > 0) {
            EXPECT_EQ(UsersReload(), "edited") << "committed with the deletion it announces";
        }
        if (!fired) {
            EXPECT_EQ(gone, 2u);
            break;
        }
        // Counts the values of n at which at least one user stayed.
        failures += gone < 2 ? 1 : 0;
        if (gone < 2) {
            EXPECT_GT(messages.shown().size(), seen + 1) << "the failure is shown";
        }
        // Closed, so the next Load opens the connection afresh whatever the fault left it in.
        db_->close();
    }
    // The fault must have stopped the delete at more than three of the points tried.
    EXPECT_GT(failures, 3);
}

// A user whose name and number were written as Latin-1 bytes that are not UTF-8: listed with
// what the engine gives back, named in the question as the Query Box shows such text (Latin-1),
// and deleted by the exact bytes listed.
TEST_P(DeleteUsersDb, AUserWrittenInLatin1IsNamedAndDeletedByWhatIsListed) {
    const std::string first = "\x42\x61\x64\xC3\x28\x78";  // "Bad", a broken sequence, "(x"
    const std::string mobile = "\x34\x34\x37\x39\xFF\x30\x31";
    // Writes the bytes as they are, with no conversion to UTF-8.
    const std::int64_t id = AddUserRowAsLatin1(first, "Bytes", mobile);
    Provision(news_, id, "n");
    DeleteUsers dialog(*db_);
    UserList list = dialog.Load();
    // Found by last name, the one plain field.
    auto row = std::ranges::find(list.rows, "Bytes", &UserRow::lastName);
    ASSERT_NE(row, list.rows.end());
    EXPECT_EQ(DisplayText(row->firstName), "Bad\xC3\x83(x");
    EXPECT_EQ(DisplayText(row->mobileNo),
              "4479\xC3\xBF\x30\x31");
    // The listed bytes are compared with the written ones only on Access; on the other engines
    // only the displayed text above is checked.
    if (engine() == document::EngineAccess) {
        EXPECT_EQ(*row, (UserRow{first, "Bytes", mobile, id})) << "the file's bytes as they are";
    }

    // Deletes by the row as it was listed, not by the bytes written.
    DeleteOutcome outcome = dialog.Delete({*row});
    EXPECT_EQ(outcome.removed, 1u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "This will permanently remove the user 'Bad\xC3\x83(x Bytes' from "
                           "Varuno Plexim database. Do you want to proceed?"}));
    // Four users from SetUp plus this one make five, less him makes four.
    EXPECT_EQ(Count("select count(*) from APP_USER"), 4) << "only he is gone";
    // Three provisioning rows from SetUp plus his make four, less his makes three.
    EXPECT_EQ(Count("select count(*) from SMS_APPLICATION_APP_USER"), 3)
        << "with his provisioning row";
    EXPECT_EQ(UsersReload(), "edited");
}

// Numbers that the engine's comparison takes for equal (a trailing blank, another letter case)
// belong to different users: a delete removes exactly the user of the row it was given, with his
// provisioning rows, and nobody else. The "Oracle" schema keeps numbers unique as its
// engine compares them, so there the second number is not stored and its delete removes nobody.
TEST_P(DeleteUsersDb, EachDeleteMatchesTheStoredNumberExactly) {
    // The "Oracle" schema rejects the second number as a duplicate, so there the twin is never
    // added.
    const bool twinsStored = engine() != document::EngineOracle;
    struct Pair {
        const char* kept;
        const char* deleted;
    };
    // One pair differs by a trailing blank, the other by letter case.
    for (const Pair& pair : {Pair{"4479010", "4479010 "}, Pair{"44790ab", "44790AB"}}) {
        SCOPED_TRACE(std::string("'") + pair.deleted + "' beside '" + pair.kept + "'");
        const std::int64_t kept = AddUserRow("Eve", "Kept", pair.kept);
        Provision(news_, kept, "y");
        // Stays -1 when the twin is not stored. No row has that id, so the counts below for it are
        // 0.
        std::int64_t deleted = -1;
        if (twinsStored) {
            deleted = AddUserRow("Fay", "Gone", pair.deleted);
            Provision(news_, deleted, "y");
        }
        DeleteUsers dialog(*db_);
        ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
        ui::ScriptedMessages shown;
        // On "Oracle" the row given has key -1, so nothing matches and the user-changed message is
        // shown.
        const DeleteOutcome outcome = dialog.Delete({{"Fay", "Gone", pair.deleted, deleted}});
        EXPECT_EQ(outcome.removed, twinsStored ? 1u : 0u);
        if (!twinsStored) {
            EXPECT_EQ(shown.texts().back(),
                      UserChangedMessage({"Fay", "Gone", pair.deleted, deleted}));
        }
        EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_ID = ?", {kept}), 1);
        EXPECT_EQ(ProvisionedTo(kept), std::vector<std::string>{"News=y"});
        EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_ID = ?", {deleted}), 0);
        EXPECT_EQ(ProvisionedTo(deleted), std::vector<std::string>{});

        // Eve goes too, so the next pair starts with no Eve of the pair before.
        EXPECT_EQ(dialog.Delete({{"Eve", "Kept", pair.kept, kept}}).removed, 1u);
        EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_ID = ?", {kept}), 0);
        EXPECT_EQ(ProvisionedTo(kept), std::vector<std::string>{});
    }
    // Ann, Bob, Cy and Dee from SetUp.
    EXPECT_EQ(Count("select count(*) from APP_USER"), 4) << "the users of the set-up stay";
}

// Ann One and Bob Two share one number (on "Oracle", which refuses that, Bob has his own). Each
// chosen row deletes exactly its own user with his provisioning rows and his default, one by one
// or both at once; the other stays with his. Bob deleted by another designer since the list was
// read, or his key now carrying another number, is refused as a user who changed, and Ann is not
// deleted in his place.
TEST_P(DeleteUsersDb, EachOfTwoUsersOfOneNumberIsDeletedAsChosen) {
    const std::int64_t bank = AddApplication("Bank", "bank", true);
    const Twins twins = AddTwins();
    // The list ProvisionedTo is expected to return for each twin.
    const std::vector<std::string> annRows{"Bank=n", "News=y"};
    const std::vector<std::string> bobRows{"Bank=y"};
    enum Twin { Ann, Bob };
    enum class Meanwhile { Nothing, BobDeleted, BobRenumbered };  // by another designer
    struct Case {
        const char* what;
        // Each inner vector is one Delete call, in order.
        std::vector<std::vector<Twin>> deletes;  // each Delete's selected rows, top first
        Meanwhile meanwhile;
        bool annStays;
        bool bobStays;
        std::size_t removed;
    };
    // removed is the total over all of a case's Delete calls. annStays and bobStays give whether
    // each row is there afterwards, whoever removed it.
    const Case cases[] = {
        {"Bob", {{Bob}}, Meanwhile::Nothing, true, false, 1},
        {"Ann", {{Ann}}, Meanwhile::Nothing, false, true, 1},
        {"Bob, then Ann", {{Bob}, {Ann}}, Meanwhile::Nothing, false, false, 2},
        {"both at once", {{Bob, Ann}}, Meanwhile::Nothing, false, false, 2},
        {"Bob, deleted meanwhile", {{Bob}}, Meanwhile::BobDeleted, true, false, 0},
        {"Bob, his key given another number meanwhile", {{Bob}}, Meanwhile::BobRenumbered, true,
         true, 0},
    };
    UserRow ann = twins.ann;
    UserRow bob = twins.bob;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {  // the twins afresh
            odbc::Connection db = Connect();
            // Removes the twins of the previous case, or those AddTwins made on the first pass, by
            // their old ids.
            db.execute("delete from SMS_APPLICATION_APP_USER where App_User_Id in (?, ?)",
                       {*ann.id, *bob.id});
            db.execute("delete from APP_USER where APP_USER_ID in (?, ?)", {*ann.id, *bob.id});
        }
        // Fresh rows get new ids, which are stored in ann and bob for the selections below.
        ann.id = AddUserRow(ann.firstName, ann.lastName, ann.mobileNo);
        bob.id = AddUserRow(bob.firstName, bob.lastName, bob.mobileNo);
        Provision(news_, *ann.id, "y");
        Provision(bank, *ann.id, "n");
        Provision(bank, *bob.id, "y");

        DeleteUsers dialog(*db_);
        const UserList list = dialog.Load();
        // Exactly one listed row equals Ann with her new key, so the twins are not merged into one
        // row.
        ASSERT_EQ(std::ranges::count(list.rows, ann), 1) << "listed with the key of his row";
        ASSERT_EQ(std::ranges::count(list.rows, bob), 1) << "listed with the key of his row";
        // Another connection changes Bob after the list was read, as another designer would.
        if (c.meanwhile == Meanwhile::BobDeleted) {
            Connect().execute("delete from SMS_APPLICATION_APP_USER where App_User_Id = ?",
                              {*bob.id});
            Connect().execute("delete from APP_USER where APP_USER_ID = ?", {*bob.id});
        } else if (c.meanwhile == Meanwhile::BobRenumbered) {
            Connect().execute(
                "update APP_USER set APP_USER_MOBILE_NO = '5559' where APP_USER_ID = ?",
                {*bob.id});
        }
        std::size_t removed = 0;
        ui::ScriptedMessages shown;
        for (const std::vector<Twin>& chosen : c.deletes) {
            std::vector<UserRow> selected;
            for (Twin twin : chosen) {
                selected.push_back(twin == Ann ? ann : bob);
            }
            removed += dialog.Delete(selected).removed;
        }
        EXPECT_EQ(removed, c.removed);
        // The cases that remove nothing end on the user-changed message for Bob.
        if (c.removed == 0) {
            EXPECT_EQ(shown.texts().back(), UserChangedMessage(bob));
        } else {
            // Otherwise each Delete shows its question and nothing else.
            EXPECT_EQ(shown.texts().size(), c.deletes.size()) << "only the questions";
        }
        EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_ID = ?", {*ann.id}),
                  c.annStays ? 1 : 0);
        EXPECT_EQ(ProvisionedTo(*ann.id), c.annStays ? annRows : std::vector<std::string>{});
        EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_ID = ?", {*bob.id}),
                  c.bobStays ? 1 : 0);
        EXPECT_EQ(ProvisionedTo(*bob.id), c.bobStays ? bobRows : std::vector<std::string>{});
        // Only the twins are touched; the three SetUp users given by their ids stay.
        EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_ID in (?, ?, ?)",
                        {*ann_.id, *bob_.id, *cy_.id}),
                  3)
            << "the other users stay";
    }
}

// A user whose row is no longer there (another designer deleted him, or his number does not match
// as listed) is not reported deleted: the failure is shown and his row stays in the list.
TEST_P(DeleteUsersDb, ADeleteThatRemovesNoRowIsShownAsAFailure) {
    DeleteUsers dialog(*db_);
    ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
    // Another connection removes Bob before the Delete. Bob is first in the selection, so the loop
    // stops before Ann.
    Connect().execute(
        "delete from SMS_APPLICATION_APP_USER where App_User_Id in (select "
        "App_User_Id from APP_USER where APP_USER_MOBILE_NO = '4402')");
    Connect().execute("delete from APP_USER where APP_USER_MOBILE_NO = '4402'");
    DeleteOutcome outcome = dialog.Delete({bob_, ann_});
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_EQ(outcome.removed, 0u) << "the loop stops at the user who was not there";
    ASSERT_EQ(ShownFull().size(), 2u) << ::testing::PrintToString(ShownFull());
    EXPECT_EQ(ShownFull()[1], "VPX Statewright|information|" + UserChangedMessage(bob_));
    EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_MOBILE_NO = '4401'"), 1);
    EXPECT_TRUE(db_->isOpen()) << "no database error: the connection stays";
}

// The server's file held by another writer: the failure says the file is in use, with no
// placeholder for a name it does not know.
TEST_P(DeleteUsersDb, ALockedAccessFileIsReportedInUse) {
    if (engine() != document::EngineAccess) {
        GTEST_SKIP() << "only a file can be held";
    }
    DeleteUsers dialog(*db_);
    ASSERT_EQ(dialog.Load().outcome, UserList::Outcome::Filled);
    odbc::Connection holder = Connect();
    // The open transaction holds its update on App_Reload while the dialog's Delete runs.
    holder.beginTrans();
    holder.execute("update App_Reload set Users = 'held'");
    DeleteOutcome outcome = dialog.Delete({ann_});
    // Rolled back only after the Delete returns, so the Delete meets the held file.
    holder.rollback();
    EXPECT_EQ(outcome.removed, 0u);
    ASSERT_GE(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, "Could not use the database file; file already in use.");
    // No shown text carries a placeholder for a file name.
    for (const std::string& text : Shown()) {
        EXPECT_EQ(text.find("(unknown)"), std::string::npos) << text;
    }
    EXPECT_EQ(Count("select count(*) from APP_USER where APP_USER_MOBILE_NO = '4401'"), 1);
}

TEST_P(DeleteUsersDb, FailedListStatementGivesAnEmptyListAndClosesTheConnection) {
    odbc::fault::Scope faults;
    // ExecsPerOpen counts the statements of opening the connection, so the next one, the list
    // statement, fails.
    odbc::fault::FailAt(ExecsPerOpen() + 1, "SQLExecDirect");
    DeleteUsers dialog(*db_);
    UserList list = dialog.Load();
    // A failed list statement gives NoColumns and no rows.
    EXPECT_EQ(list.outcome, UserList::Outcome::NoColumns);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(ShownFull(), (std::vector<std::string>{std::string("VPX Statewright.|information|") +
                                                     document::NoConfigDatabaseMessage}));
    EXPECT_FALSE(db_->isOpen());
}

// Runs each test once for each engine from AllEngines, named by EngineTestName.
INSTANTIATE_TEST_SUITE_P(Engines, DeleteUsersDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
