// The rules of the user dialogs that hold before any database is reached: the checks of the
// typed values and the missing configuration data source.
#include <gtest/gtest.h>

#include "vpx/admin/add_user.h"
#include "vpx/admin/admin_rules.h"
#include "vpx/admin/delete_users.h"
#include "vpx/admin/setup_check.h"
#include "vpx/admin/user_messages.h"
#include "vpx/admin/user_provisioning.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/message.h"

namespace vpx::admin {
namespace {

struct RefusedUser {
    NewUser user;
    const char* message;
};

TEST(NewUserChecks, EachFaultIsRefusedWithItsMessageBeforeAnyConnection) {
    registry::testing::ScopedRegistryFolder registry;
    // Rows with several faults show only the first one, checked in the order first name, last
    // name, mobile number. So {"", "O'Neil", ""} gives NoFirstNameMessage, not the apostrophe
    // message, and {"Ann", "", ""} gives NoLastNameMessage.
    const RefusedUser cases[] = {
        {{"", "Lee", "4401"}, NoFirstNameMessage},
        {{"Ann", "", "4401"}, NoLastNameMessage},
        {{"Ann", "Lee", ""}, NoMobileNoMessage},
        {{"O'Neil", "Lee", "4401"}, ApostropheInNameMessage},
        {{"Ann", "O'Neil", "4401"}, ApostropheInNameMessage},
        {{"", "O'Neil", ""}, NoFirstNameMessage},  // the first fault wins
        {{"Ann", "", ""}, NoLastNameMessage},
    };
    for (const RefusedUser& c : cases) {
        // Joining the three fields with '|' labels a failing case, so an empty field shows as two
        // bars side by side.
        SCOPED_TRACE(c.user.firstName + "|" + c.user.lastName + "|" + c.user.mobileNo);
        // A fresh recorder for each case starts with no shown messages, so the size check means
        // each refusal shows exactly one message.
        ui::ScriptedMessages messages;
        // Counting the ODBC layer's calls before and after the refusal shows the check happens
        // before any connection: a refused user must leave the count unchanged.
        const long calls = odbc::fault::TotalCalls();
        EXPECT_FALSE(AddNewUser(c.user));
        EXPECT_EQ(odbc::fault::TotalCalls(), calls) << "no connection is opened";
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
        EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Information);
    }
}

TEST(UserDialogsWithoutSetUp, EachShowsTheSchemionMessageOnceAndCloses) {
    // An empty registry folder records no configuration data source, which is the missing set-up
    // every dialog below must report.
    registry::testing::ScopedRegistryFolder registry;  // nothing recorded
    // This connection is never opened here, so the final isOpen check shows that neither
    // DeleteUsers nor UserProvisioning opened it.
    odbc::Connection database;
    const long calls = odbc::fault::TotalCalls();
    {
        ui::ScriptedMessages messages;
        EXPECT_FALSE(SchemionSetUp());
        EXPECT_EQ(messages.texts(), std::vector<std::string>{NotSetUpMessage});
        EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
        EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Information);
    }
    {
        // DeleteUsers' Load must end with Close rather than list users, after showing the one
        // set-up message.
        ui::ScriptedMessages messages;
        EXPECT_EQ(DeleteUsers(database).Load().outcome, UserList::Outcome::Close);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{NotSetUpMessage});
    }
    {
        ui::ScriptedMessages messages;
        EXPECT_FALSE(UserProvisioning(database).Users().has_value());
        EXPECT_EQ(messages.texts(), std::vector<std::string>{NotSetUpMessage});
    }
    EXPECT_EQ(odbc::fault::TotalCalls(), calls) << "nothing is opened";
    EXPECT_FALSE(database.isOpen());
}

}  // namespace
}  // namespace vpx::admin
