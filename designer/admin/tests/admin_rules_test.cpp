// The rules the administration dialogs share, without a database.
#include "vpx/admin/admin_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vpx/admin/access_mode.h"
#include "vpx/admin/setup_check.h"
#include "vpx/document/app_fields.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/error.h"
#include "vpx/registry.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/message.h"

namespace vpx::admin {
namespace {

// The match is on the whole word and ignores only letter case: "opens", "mor" and " go" share
// letters with reserved words but equal none of them after case folding, and the empty string is
// not reserved.
TEST(AdminRules, ReservedKeywordsIgnoreLetterCaseOnly) {
    const struct {
        const char* keyword;
        bool reserved;
    } cases[] = {{"open", true},   {"OPEN", true}, {"More", true}, {"gO", true},
                 {"opens", false}, {" go", false}, {"", false},    {"mor", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(document::IsReservedKeyword(c.keyword), c.reserved) << "'" << c.keyword << "'";
    }
    // The message quotes the keyword exactly as given, keeping its letter case.
    EXPECT_EQ(document::ReservedKeywordMessage("More"),
              "'More' cannot be specified as an application's keyword. Please specify a "
              "different keyword.");
}

// Only doubled ampersands on both sides mark an identity variable, in any letter case; single
// ampersands, bare column names and an empty query all leave the query free.
TEST(AdminRules, IdentityVariablesAreFoundInAnyLetterCase) {
    const struct {
        const char* query;
        bool free;
    } cases[] = {
        {"select * from t where a = '&&firstname&&'", false},
        {"select * from t where a = '&&FirstName&&'", false},
        {"select &&LASTNAME&& from dual", false},
        {"select * from t where a = '&firstname&'", true},
        {"select firstname, lastname from t", true},
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsQueryFreeOfIdentityVariables(c.query), c.free) << c.query;
    }
}

// Two rounds show that the fifteenth call returns true and clears the count, so each later run of
// fifteen calls behaves exactly like the first.
TEST(AdminRules, BatchQuestionComesAfterEveryFifteenthStatement) {
    StatementBatch batch;
    for (int round = 0; round < 2; ++round) {
        for (int statement = 1; statement <= 14; ++statement) {
            EXPECT_FALSE(batch.Count()) << "statement " << statement << " of round " << round;
        }
        EXPECT_EQ(batch.count(), 28U);
        EXPECT_TRUE(batch.Count()) << "the fifteenth statement of round " << round;
        EXPECT_EQ(batch.count(), 0U) << "the sixteenth starts a new count";
    }
}

TEST(AdminRules, BatchQuestionAsksOkOrCancel) {
    // ScriptedMessages answers the shown questions in order, so the first call gets Ok and returns
    // true, the second gets Cancel and returns false.
    ui::ScriptedMessages messages({ui::Answer::Ok, ui::Answer::Cancel});
    EXPECT_TRUE(AskCommitBatch());
    EXPECT_FALSE(AskCommitBatch());
    ASSERT_EQ(messages.shown().size(), 2U);
    const ui::ShownMessage& shown = messages.shown()[0];
    EXPECT_EQ(shown.text,
              "Maximum database operation limit of the server reached.\nPlease press ok to commit "
              "changes to database or press cancel to rollback.");
    EXPECT_EQ(shown.caption, "VPX Statewright");
    EXPECT_EQ(shown.icon, ui::Icon::Question);
    EXPECT_EQ(shown.buttons, ui::Buttons::OkCancel);
}

// With state 08001 the driver's text is replaced by the fixed server message; with another state,
// such as 28000 here, the driver's text is returned unchanged.
TEST(AdminRules, ServerNotReachableReplacesTheDriverText) {
    EXPECT_EQ(
        ConnectionFailureMessage(odbc::DbError("08001", 12545, "[x] ORA-12545: Connect failed")),
        "Unable to connect to database server. Please make sure that your database server "
        "is initialised.");
    EXPECT_EQ(ConnectionFailureMessage(odbc::DbError("28000", 1017, "ORA-01017: bad login")),
              "ORA-01017: bad login");
}

TEST(AdminRules, RefusalNamesEachApplicationTwiceWithoutTrailingComma) {
    // Each name is quoted and the names are joined by ", ", once in the refusal and once in the
    // request to edit them; no comma follows the last name.
    EXPECT_EQ(IdentityRefusalMessage({"Quiz", "Bank"}),
              "One or more query boxes in application(s) \"Quiz\", \"Bank\" contain(s) identity "
              "variables \"&&firstname&&\" or \"&&lastname&&\" or both and therefore these "
              "applications cannot be provisioned to anonymous users. Please edit the "
              "application(s) \"Quiz\", \"Bank\" to remove identity variables and try again.");
}

// The checks every administration dialog makes first: a registry store that cannot be read is
// said with its file, never taken for a configuration that is not set up; nothing recorded
// still says so.
TEST(AdminRules, TheFirstChecksTellAStoreThatCannotBeReadFromNothingRecorded) {
    using registry::testing::HiveFault;
    registry::testing::ScopedBusyTimeout busyWait;
    // The empty optional is the case with a readable store and no configuration; the other three
    // spoil the store in one way each.
    for (const std::optional<HiveFault> fault :
         {std::optional<HiveFault>(), std::optional(HiveFault::Damaged),
          std::optional(HiveFault::Busy), std::optional(HiveFault::Unopenable)}) {
        SCOPED_TRACE(fault ? registry::testing::HiveFaultName(*fault) : "nothing recorded");
        // A fresh registry folder per case keeps one case's spoiled file from reaching the next,
        // and the server value written into it gives the store something recorded before it is
        // spoiled.
        registry::testing::ScopedRegistryFolder folder;
        ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                        document::DatabaseServerValue, "Access"),
                  registry::Status::Ok);
        std::optional<registry::testing::SpoiledHive> spoiled;
        if (fault) {
            spoiled.emplace(registry::testing::LocalMachineFile(folder.path()), *fault);
        }
        // Each of the two checks must fail and show exactly one message, so two messages are
        // expected.
        ui::ScriptedMessages messages;
        EXPECT_FALSE(SchemionSetUp());
        odbc::Connection connection;
        EXPECT_FALSE(OpenAdminConnection(connection));
        ASSERT_EQ(messages.shown().size(), 2U);
        // With a readable store the first check reports the missing setup and the second shows the
        // driver's failure, which must not speak of the registry store.
        if (!fault) {
            EXPECT_EQ(messages.texts()[0], NotSetUpMessage);
            EXPECT_EQ(messages.texts()[1].find("registry store"), std::string::npos)
                << "the driver's words: " << messages.texts()[1];
            continue;
        }
        for (const ui::ShownMessage& shown : messages.shown()) {
            // In a spoiled case every message carries the spoiled file's report, under the
            // designer's caption with an error icon.
            EXPECT_NE(shown.text.find(spoiled->Report()), std::string::npos) << shown.text;
            EXPECT_EQ(shown.caption, "VPX Statewright");
            EXPECT_EQ(shown.icon, ui::Icon::Error);
        }
        // The checks only read: the spoiled file is left as the fault made it.
        EXPECT_TRUE(spoiled->Untouched());
    }
}

}  // namespace
}  // namespace vpx::admin
