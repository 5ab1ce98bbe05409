// Grant, Revoke, Make Default and Delete Users on a listed user whom another designer deleted, or
// gave another number, after the lists were filled: before the action, or while it runs (his
// transaction still open when the action starts). Each action says the user changed, and nothing
// is written, for him or for the other user of his number.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "users_db_fixture.h"
#include "vpx/admin/delete_users.h"
#include "vpx/admin/user_messages.h"
#include "vpx/admin/user_provisioning.h"

namespace vpx::admin::testing {
namespace {

using namespace std::chrono_literals;

// Another designer's change of Bob (each statement with his key as its parameter): committed at
// once, or made in a transaction that a thread of its own commits 700 ms later, while the action
// runs.
class OtherDesigner {
  public:
    OtherDesigner(odbc::Connection connection, const std::vector<std::string>& sql,
                  std::int64_t bobId, bool commitLater)
        : connection_(std::move(connection)), committed_(!commitLater) {
        if (commitLater) {
            connection_.beginTrans();
        }
        for (const std::string& statement : sql) {
            connection_.execute(statement, {bobId});
        }
        if (commitLater) {
            thread_ = std::jthread([this] {
                std::this_thread::sleep_for(700ms);
                try {
                    connection_.commitTrans();
                    committed_ = true;
                } catch (const odbc::DbError&) {
                    // not committed, which Committed() tells
                }
            });
        }
    }

    // Whether the change is committed, once it is (or failed).
    bool Committed() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return committed_;
    }

  private:
    odbc::Connection connection_;
    std::atomic<bool> committed_;
    std::jthread thread_;  // last: joined before the connection goes
};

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

    enum class Action { Grant, Revoke, MakeDefault, Delete };
    // The action on Bob's listed row: grant Weather, revoke Bank, make Bank his default, delete
    // him. True when it reports that the user changed (for Delete: that he was not deleted).
    static bool Act(Action action, UserProvisioning& provisioning, DeleteUsers& deletion,
                    const UserRow& bob) {
        switch (action) {
            case Action::Grant:
                ProvisionUser = bob;
                return GrantApplication("Weather") == GrantResult::UserChanged;
            case Action::Revoke:
                return provisioning.Revoke("Bank", bob) ==
                       UserProvisioning::RevokeResult::UserChanged;
            case Action::MakeDefault:
                return !provisioning.MakeDefault(bob, "Bank");
            case Action::Delete: {
                const DeleteOutcome outcome = deletion.Delete({bob});
                return outcome.confirmed && outcome.removed == 0;
            }
        }
        return false;
    }

    // The rows the actions write: how many of each table, and each twin's number and flags.
    std::vector<std::string> State(const Twins& twins) {
        std::vector<std::string> state{
            "APP_USER rows " + std::to_string(Count("select count(*) from APP_USER")),
            "SMS_APPLICATION_APP_USER rows " +
                std::to_string(Count("select count(*) from SMS_APPLICATION_APP_USER"))};
        odbc::Connection db = Connect();
        for (const UserRow* user : {&twins.ann, &twins.bob}) {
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
        std::vector<std::string> sql;
        // What State shows afterwards, as the change left it: the counts and Bob's line.
        const char* users;
        const char* provisioning;
        const char* bob;
    };
    const Change changes[] = {
        {"deleted",
         {"delete from SMS_APPLICATION_APP_USER where App_User_Id = ?",
          "delete from APP_USER where APP_USER_ID = ?"},
         "APP_USER rows 1",
         "SMS_APPLICATION_APP_USER rows 2",
         "Bob gone"},
        {"renumbered",
         {"update APP_USER set APP_USER_MOBILE_NO = '5559' where APP_USER_ID = ?"},
         "APP_USER rows 2",
         "SMS_APPLICATION_APP_USER rows 4",
         "Bob 5559 Bank=n News=y"},
    };
    for (const bool whileActing : {false, true}) {
        for (const Change& change : changes) {
            for (const Acting& acting : actions) {
                SCOPED_TRACE(std::string(acting.name) + ", Bob " + change.name +
                             (whileActing ? " while it runs" : " before"));
                const Twins twins = FreshTwins();
                UserProvisioning provisioning(*db_);
                DeleteUsers deletion(*db_);
                ASSERT_EQ(deletion.Load().outcome, UserList::Outcome::Filled);
                ASSERT_EQ(provisioning.ProvisionedApps(twins.bob).size(), 2u) << "his list";

                OtherDesigner other(Connect(), change.sql, *twins.bob.id, whileActing);
                ui::ScriptedMessages shown;
                const bool refused = Act(acting.action, provisioning, deletion, twins.bob);
                ASSERT_TRUE(other.Committed()) << "the other designer's change";
                EXPECT_TRUE(refused) << "reported as not done";

                std::vector<std::string> told;
                if (acting.question != nullptr) {
                    told.push_back(std::string("VPX Statewright|question|") + acting.question);
                }
                told.push_back(std::string(acting.caption) + "|information|" +
                               UserChangedMessage(twins.bob));
                EXPECT_EQ(ShownFull(shown), told);
                EXPECT_EQ(State(twins),
                          (std::vector<std::string>{change.users, change.provisioning,
                                                    "Ann " + twins.ann.mobileNo + " Bank=n News=y",
                                                    change.bob}))
                    << "nothing written, for him or for Ann";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, UserChangedDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
