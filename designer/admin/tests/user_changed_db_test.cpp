// Grant, Revoke, Make Default and Delete Users on a listed user whom another designer deleted, or
// gave another number, after the lists were filled: before the action, or while it runs (his
// transaction still open when the action starts). Each action says the user changed, and nothing
// is written, for him or for the other user of his number.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "users_db_fixture.h"
#include "vpx/admin/delete_users.h"
#include "vpx/admin/user_messages.h"
#include "vpx/admin/user_provisioning.h"

namespace vpx::admin::testing {
namespace {

using namespace std::chrono_literals;

class UserChangedDb : public UsersDbTest {
  protected:
    void SetUp() override {
        UsersDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        news_ = AddApplication("News", "news", true);
        bank_ = AddApplication("Bank", "bank", true);
        AddApplication("Weather", "weather", true);  // nobody's
    }

    // Ann One and Bob Two afresh (of one number where the schema lets them), each with News as
    // his default and Bank.
    Twins FreshTwins() {
        {
            odbc::Connection db = Connect();
            db.execute("delete from SMS_APPLICATION_APP_USER");
            db.execute("delete from APP_USER");
        }
        Twins twins = AddTwins();
        for (const UserRow* user : {&twins.ann, &twins.bob}) {
            Provision(news_, *user->id, "y");
            Provision(bank_, *user->id, "n");
        }
        return twins;
    }

    // The rows the actions write: how many of each table, and each twin's number and flags.
    std::vector<std::string> State(const Twins& twins) {
        std::vector<std::string> state{
            "APP_USER rows " + std::to_string(Count("select count(*) from APP_USER")),
            "SMS_APPLICATION_APP_USER rows " +
                std::to_string(Count("select count(*) from SMS_APPLICATION_APP_USER"))};
        for (const UserRow* user : {&twins.ann, &twins.bob}) {
            odbc::Connection db = Connect();
            odbc::ResultSet number = db.query(
                "select APP_USER_MOBILE_NO from APP_USER where APP_USER_ID = ?", {*user->id});
            std::string line = user->firstName + " " +
                               (number.next() ? number.textOrEmpty(0) : std::string("gone"));
            for (const std::string& flag : ProvisionedTo(*user->id)) {
                line += " " + flag;
            }
            state.push_back(line);
        }
        return state;
    }

    std::int64_t news_ = 0;
    std::int64_t bank_ = 0;
};

TEST_P(UserChangedDb, EveryActionOnAUserChangedSinceTheListsWereFilledSaysSoAndWritesNothing) {
    enum class Action { Grant, Revoke, MakeDefault, Delete };
    struct Acting {
        const char* name;
        Action action;
        const char* question;  // asked before the work, or none
        const char* caption;   // of the changed-user message
    };
    const Acting actions[] = {
        {"grant Weather", Action::Grant, nullptr, "VPX Statewright"},
        {"revoke Bank", Action::Revoke, "Are you sure you want to revoke 'Bank'.",
         "VPX Statewright"},
        {"Make Default Bank", Action::MakeDefault, nullptr, "Statewright"},
        {"delete him", Action::Delete,
         "This will permanently remove the user 'Bob Two' from Varuno Plexim database. Do you "
         "want to proceed?",
         "VPX Statewright"},
    };
    struct Change {
        const char* name;
        std::vector<std::string> sql;  // each with Bob's key as its parameter
        bool gone;
    };
    const Change changes[] = {
        {"deleted",
         {"delete from SMS_APPLICATION_APP_USER where App_User_Id = ?",
          "delete from APP_USER where APP_USER_ID = ?"},
         true},
        {"renumbered", {"update APP_USER set APP_USER_MOBILE_NO = '5559' where APP_USER_ID = ?"},
         false},
    };
    // By another designer: committed before the action, or committed while the action waits.
    for (const bool whileActing : {false, true}) {
        for (const Change& change : changes) {
            for (const Acting& acting : actions) {
                SCOPED_TRACE(std::string(acting.name) + ", Bob " + change.name +
                             (whileActing ? " while it runs" : " before"));
                const Twins twins = FreshTwins();
                const std::string annNumber = twins.ann.mobileNo;
                UserProvisioning provisioning(*db_);
                DeleteUsers deletion(*db_);
                ASSERT_EQ(deletion.Load().outcome, UserList::Outcome::Filled);
                ASSERT_EQ(provisioning.ProvisionedApps(twins.bob).size(), 2u) << "his list";

                odbc::Connection other = Connect();
                if (whileActing) {
                    other.beginTrans();
                }
                for (const std::string& sql : change.sql) {
                    other.execute(sql, {*twins.bob.id});
                }
                std::atomic<bool> committed{!whileActing};
                std::jthread commitLater;
                if (whileActing) {
                    commitLater = std::jthread([&] {
                        std::this_thread::sleep_for(700ms);
                        other.commitTrans();
                        committed = true;
                    });
                }

                ui::ScriptedMessages shown;
                bool refused = false;
                switch (acting.action) {
                    case Action::Grant:
                        ProvisionUser = twins.bob;
                        refused = GrantApplication("Weather") == GrantResult::UserChanged;
                        break;
                    case Action::Revoke:
                        refused = provisioning.Revoke("Bank", twins.bob) ==
                                  UserProvisioning::RevokeResult::UserChanged;
                        break;
                    case Action::MakeDefault:
                        refused = !provisioning.MakeDefault(twins.bob, "Bank");
                        break;
                    case Action::Delete: {
                        const DeleteOutcome outcome = deletion.Delete({twins.bob});
                        refused = outcome.confirmed && outcome.removed == 0;
                        break;
                    }
                }
                if (commitLater.joinable()) {
                    commitLater.join();
                }
                ASSERT_TRUE(committed) << "the other designer's change was committed";
                EXPECT_TRUE(refused) << "reported as not done";

                std::vector<std::string> told;
                if (acting.question != nullptr) {
                    told.push_back(std::string("VPX Statewright|question|") + acting.question);
                }
                told.push_back(std::string(acting.caption) + "|information|" +
                               UserChangedMessage(twins.bob));
                EXPECT_EQ(ShownFull(shown), told);

                const std::string bobFlags = change.gone ? "" : " Bank=n News=y";
                EXPECT_EQ(State(twins),
                          (std::vector<std::string>{
                              "APP_USER rows " + std::string(change.gone ? "1" : "2"),
                              "SMS_APPLICATION_APP_USER rows " +
                                  std::string(change.gone ? "2" : "4"),
                              "Ann " + annNumber + " Bank=n News=y",
                              "Bob " + std::string(change.gone ? "gone" : "5559") + bobFlags}))
                    << "nothing written, for him or for Ann";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, UserChangedDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
