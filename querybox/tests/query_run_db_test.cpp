// Test runs against the real engines: the rolled-back test execution, the result pages, the
// placeholder rules, stored-but-not-sent columns and the identity lookup.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app_db_fixture.h"
#include "vpx/querybox/display_text.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/run_state.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/shared/config_registry.h"

namespace vpx::querybox::testing {
namespace {

using RunDb = AppDbTest;

// Ordering by ID fixes the page order the paging tests expect: Tea, then Fish & Chips, then Cake,
// priced 3, 9 and 4.
constexpr const char* kByName = "select NAME, PRICE from ITEMS order by ID";

// Each record becomes one page: the placeholders take the columns in order, the escaped \& shows
// as a plain &, and a space and the navigation text follow. Every page but the last adds " OR
// 'more' for next record" and has More enabled. The last page ends in a bare space.
TEST_P(RunDb, SelectShowsOnePagePerRecordWithTheInvitationToSendMore) {
    PrepareRun(kByName, "& costs & \\& more", "Send 1 for menu");
    TestExecuteQuery();
    ASSERT_EQ(QueryRunState.RunSucceeded, 1) << ::testing::PrintToString(messages.texts());
    // No index list and a count of 0 are passed. The stored-but-not-sent test shows a list taking
    // a column out of the placeholder count.
    ASSERT_TRUE(RunQuery(nullptr, 0, ui));
    const std::vector<std::string> pages{
        "Tea costs 3 & more Send 1 for menu OR 'more' for next record",
        "Fish & Chips costs 9 & more Send 1 for menu OR 'more' for next record",
        "Cake costs 4 & more Send 1 for menu ",
    };
    EXPECT_EQ(ui.pages, pages);
    EXPECT_EQ(ui.moreEnabledOnPage, (std::vector<bool>{true, true, false}));
    // A successful run keeps its statement and format as the last good texts, and RecordsRemaining
    // falls to 0 once the third and last page is shown.
    EXPECT_EQ(QueryRunState.LastGoodQuery, kByName);
    EXPECT_EQ(QueryRunState.LastGoodResFormat, "& costs & \\& more");
    EXPECT_EQ(QueryRunState.RecordsRemaining, 0);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_P(RunDb, StopEndsThePaging) {
    PrepareRun(kByName, "& &", "Nav");
    // The scripted answer to the first result page is Stop, so paging ends after one page and
    // ResultAnswer records 2 instead of moving to the next record.
    ui.resultButtons = {ResultButton::Stop};
    ASSERT_TRUE(RunQuery(nullptr, 0, ui));
    EXPECT_EQ(ui.pages.size(), 1U);
    EXPECT_EQ(QueryRunState.ResultAnswer, 2);
}

TEST_P(RunDb, ResultMessagesOfEachKindOfRun) {
    struct Case {
        const char* what;
        const char* statement;
        const char* format;
        bool succeeds;
        std::vector<std::string> pages;
        std::vector<std::string> shown;
    };
    // Pages with no placeholder, or with no rows, join their text and the navigation text with no
    // space, unlike record pages. The too-many-placeholders case shows its warning and no page at
    // all.
    const Case cases[] = {
        {"NULL shows as NULL",
         "select NOTE from ITEMS where ID = 2",
         "Note: &",
         true,
         {"Note: NULL Nav "},
         {}},
        {"no rows",
         "select NAME from ITEMS where ID = 99",
         "&",
         true,
         {"No information found.Nav"},
         {}},
        {"an update shows the message without running again",
         "update ITEMS set PRICE = 0",
         "Done.",
         true,
         {"Done.Nav"},
         {}},
        {"too many placeholders",
         "select NAME, PRICE from ITEMS where ID = 1",
         "& & &",
         false,
         {},
         {"The result message has far too many placeholders (&) for data being returned by "
          "this query. Please ensure that the number of placeholders matches the number of "
          "columns being returned in the Result Message field."}},
        {"no placeholder, and Yes to the warning",
         "select NAME from ITEMS where ID = 1",
         "none",
         true,
         {},
         {"Query executed successfully."}},
    };
    for (const Case& c : cases) {
        ui.pages.clear();
        ui::ScriptedMessages shown;
        PrepareRun(c.statement, c.format, "Nav");
        EXPECT_EQ(RunQuery(nullptr, 0, ui), c.succeeds) << c.what;
        EXPECT_EQ(ui.pages, c.pages) << c.what;
        EXPECT_EQ(shown.texts(), c.shown) << c.what;
    }
    // The update case ran too, yet PRICE of ID 1 is still 3, so an update run through RunQuery
    // leaves no change in the table.
    EXPECT_EQ(Scalar("select PRICE from ITEMS where ID = 1"), "3");
}

// Two placeholders for three columns: the scripted Yes fills NAME and PRICE, drops NOTE, and
// PlaceholderAnswer records 1.
TEST_P(RunDb, FewerPlaceholdersAskAndYesFillsTheFirstColumns) {
    PrepareRun("select NAME, PRICE, NOTE from ITEMS where ID = 1", "& for &", "Nav");
    ui.placeholderAnswers = {true};
    ASSERT_TRUE(RunQuery(nullptr, 0, ui));
    EXPECT_EQ(ui.pages, std::vector<std::string>{"Tea for 3 Nav "});
    EXPECT_EQ(QueryRunState.PlaceholderAnswer, 1);

    ui.placeholderAnswers = {false};
    // A success and an earlier good query are preset so the next run shows what a refused run
    // does. The No answer clears RunSucceeded but leaves LastGoodQuery as it was.
    QueryRunState.RunSucceeded = 1;
    QueryRunState.LastGoodQuery = "earlier";
    EXPECT_FALSE(RunQuery(nullptr, 0, ui));
    EXPECT_EQ(QueryRunState.RunSucceeded, 0);
    EXPECT_EQ(QueryRunState.LastGoodQuery, "earlier") << "a failed run keeps the last good texts";
    EXPECT_EQ(ui.placeholderWarnings, 2);
}

TEST_P(RunDb, StoredButNotSentColumnTakesNoPlaceholder) {
    PrepareRun("select NAME, ID, PRICE from ITEMS where ID = 3", "& at &", "Nav");
    // The ID entry differs from the other two in its third field and in its last two (0, 1 instead
    // of 1, 0). With this list the two placeholders take Cake's NAME and PRICE, and no warning is
    // raised.
    const IndexInfoList list{
        {"NAME", "0", "", 1, 0}, {"ID", "1", "item", 0, 1}, {"PRICE", "2", "", 1, 0}};
    ASSERT_TRUE(RunQuery(&list, 1, ui));
    EXPECT_EQ(ui.pages, std::vector<std::string>{"Cake at 4 Nav "});
    EXPECT_EQ(ui.placeholderWarnings, 0);
}

TEST_P(RunDb, TestExecutionIsRolledBackAndReportsTheDatabaseError) {
    // A delete of every row reports success in the test execution, yet the row count checked next
    // shows that none of it stayed.
    PrepareRun("delete from ITEMS", "", "");
    TestExecuteQuery();
    EXPECT_EQ(QueryRunState.RunSucceeded, 1);
    EXPECT_EQ(Scalar("select count(*) from ITEMS"), "3") << "the test execution is rolled back";

    // An unknown column makes the server fail: RunSucceeded drops to 0 and one message is shown,
    // the fixed prefix followed by the driver's own text.
    PrepareRun("select NOPE from ITEMS", "", "");
    TestExecuteQuery();
    EXPECT_EQ(QueryRunState.RunSucceeded, 0);
    ASSERT_EQ(messages.texts().size(), 1U);
    const std::string prefix =
        "An exception was raised as a result of running the query against the specified "
        "database. The database returned the following error: ";
    EXPECT_EQ(messages.texts()[0].substr(0, prefix.size()), prefix);
    EXPECT_GT(messages.texts()[0].size(), prefix.size()) << "the driver's text follows";

    // With a data source name that is not registered the connection itself fails. Messages pile up
    // over the test, so only the last one is checked, for the connect prefix and the driver's
    // words.
    QueryAppDsn = "qb_no_such_source";
    PrepareRun("select NAME from ITEMS", "", "");
    TestExecuteQuery();
    EXPECT_EQ(QueryRunState.RunSucceeded, 0);
    const std::string connectFailure = "Unable to connect to the VPX database.\n";
    EXPECT_EQ(messages.texts().back().substr(0, connectFailure.size()), connectFailure);
    EXPECT_NE(messages.texts().back().find("Data source name not found"), std::string::npos)
        << "the driver's text follows: " << messages.texts().back();
}

TEST_P(RunDb, IdentityVariablesAreLookedUpByPhoneNumber) {
    // &&FirstName&& is an identity variable: the dialog asks for Phone No instead of a name and
    // looks the answer up in the database. &name gets its own row.
    QueryRunState.WorkingQuery =
        "select NAME from ITEMS where NOTE = &&FirstName&& or NAME = &name";
    // Each inner list answers one showing of the dialog. The quote in 'Tea' keeps the dialog open,
    // and with no second answer scripted the run ends at VariablesReady 0.
    ui.substitutionValues = {{"0123", "'Tea'"}};
    PromptForVariables(ui);
    ASSERT_EQ(ui.substitutionPrompts.size(), 1U);
    EXPECT_EQ(ui.substitutionPrompts[0],
              (std::vector<std::string>{"Please enter Phone No:", "Please enter value for name:"}));
    EXPECT_EQ(QueryRunState.VariablesReady, 0) << "a quote in a value keeps the dialog open";

    ui.substitutionValues = {{"0123", "Tea"}};
    PromptForVariables(ui);
    EXPECT_EQ(QueryRunState.VariablesReady, 1);
    // In the test data phone 0123 resolves FirstName to Ada, and both values go in without quotes.
    EXPECT_EQ(QueryRunState.WorkingQuery, "select NAME from ITEMS where NOTE = Ada or NAME = Tea");

    QueryRunState.WorkingQuery = "select NAME from ITEMS where NOTE = &&lastname&&";
    ui.substitutionValues = {{"0999"}};
    PromptForVariables(ui);
    EXPECT_EQ(QueryRunState.VariablesReady, 0) << "an unknown number stops the run";
    EXPECT_EQ(QueryRunState.WorkingQuery, "select NAME from ITEMS where NOTE = &&lastname&&");
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Single quotes are not allowed while entering substitution "
                                        "variable. If you need to use single quotes, please insert "
                                        "them in your query.",
                                        "No user information was found for this number in the "
                                        "database."}));
}

TEST_P(RunDb, TheIdentityLookupReportsARegistryStoreThatCannotBeRead) {
    // DamageHive returns the garbage it wrote into the LocalMachine store file. The lookup must
    // fail with a message naming that file and must leave those bytes unchanged.
    const std::filesystem::path hive = registry::testing::LocalMachineFile(registryFolder.path());
    const std::string garbage = registry::testing::DamageHive(hive);
    QueryRunState.WorkingQuery = "select NAME from ITEMS where NOTE = &&FirstName&&";
    ui.substitutionValues = {{"0123"}};
    PromptForVariables(ui);
    EXPECT_EQ(QueryRunState.VariablesReady, 0);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find(registry::testing::DamagedReport(hive)), std::string::npos)
        << messages.texts()[0];
    EXPECT_EQ(registry::testing::FileBytes(hive), garbage);
}

// The settings the lookup reads, in a registry folder of the case's own: a spoiled store is
// named with its file and nothing is looked up; a data source name that is really not
// recorded goes on to the driver, whose message says so.
TEST_P(RunDb, TheIdentityLookupTellsAStoreThatCannotBeReadFromADataSourceNotRecorded) {
    using registry::testing::HiveFault;
    registry::testing::ScopedBusyTimeout busyWait;
    const std::string dsn = QueryAppDsn;
    // There are four cases. With no fault, the User DSN value alone is left unwritten. The three
    // spoiled stores, damaged, busy and unopenable, are first written in full.
    for (const std::optional<HiveFault> fault :
         {std::optional<HiveFault>(), std::optional(HiveFault::Damaged),
          std::optional(HiveFault::Busy), std::optional(HiveFault::Unopenable)}) {
        SCOPED_TRACE(fault ? registry::testing::HiveFaultName(*fault) : "User DSN not recorded");
        registry::testing::ScopedRegistryFolder folder;
        for (const auto& [name, value] :
             {std::pair{config::UserDsnValue, dsn},
              std::pair{config::AccountNameValue, QueryAppUser},
              std::pair{config::AccountPasswordValue, QueryAppPassword}}) {
            // Without a fault the account name and password are written but the DSN is not, so
            // only a missing value can stop the lookup.
            if (fault || name != std::string(config::UserDsnValue)) {
                ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, config::DesignerKey,
                                                name, value),
                          registry::Status::Ok);
            }
        }
        std::optional<registry::testing::SpoiledHive> spoiled;
        if (fault) {
            spoiled.emplace(registry::testing::LocalMachineFile(folder.path()), *fault);
        }
        ui::ScriptedMessages shownHere;
        QueryRunState.WorkingQuery = "select NAME from ITEMS where NOTE = &&FirstName&&";
        ui.substitutionValues = {{"0123"}};
        PromptForVariables(ui);
        EXPECT_EQ(QueryRunState.VariablesReady, 0);
        ASSERT_EQ(shownHere.texts().size(), 1u);
        const std::string shown = shownHere.texts()[0];
        // A spoiled store is reported by its file and left untouched. A DSN that is not recorded
        // must not be described as a store problem.
        if (fault) {
            EXPECT_NE(shown.find(spoiled->Report()), std::string::npos) << shown;
            EXPECT_TRUE(spoiled->Untouched());
        } else {
            // The driver's own words, whatever it makes of an empty data source name.
            EXPECT_EQ(shown.find("registry store"), std::string::npos) << shown;
        }
    }
}

TEST_P(RunDb, InsertedValuesNeverFormPlaceholdersOrEscapes) {
    // Values are bound as parameters, so the backslash and the ampersand reach the table as data.
    odbc::Connection db = Connect();
    db.execute("INSERT INTO ITEMS VALUES (4, ?, 5, ?)", {std::string("a\\"), std::string("b")},
               odbc::Rewrite::AsWritten);
    db.execute("INSERT INTO ITEMS VALUES (5, ?, 6, ?)", {std::string("x\\&y"), std::string("&")},
               odbc::Rewrite::AsWritten);
    // The format "&&" puts NAME and NOTE side by side with nothing between. A value ending in a
    // backslash does not escape the next &, and a value of & is not read as a placeholder.
    PrepareRun("select NAME, NOTE from ITEMS where ID >= 4 order by ID", "&&", "Nav");
    ASSERT_TRUE(RunQuery(nullptr, 0, ui)) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(ui.pages, (std::vector<std::string>{"a\\b Nav OR 'more' for next record",
                                                  "x\\&y& Nav "}));

    ui.pages.clear();
    // Each \& of the format turns into &, while the backslash that ends NAME stays as text, even
    // inside the brackets.
    PrepareRun("select NAME, NOTE from ITEMS where ID = 4", "\\&[&] & \\&", "Nav");
    ASSERT_TRUE(RunQuery(nullptr, 0, ui));
    EXPECT_EQ(ui.pages, std::vector<std::string>{"&[a\\] b & Nav "})
        << "the message's own escapes still show as &";
}

// "Message Length" shows the characters of the page, in whichever encoding the author's texts
// and the engine's values come.
TEST_P(RunDb, MessageLengthCountsThePagesCharacters) {
    struct Case {
        const char* what;
        std::string format;
        std::string page;
    };
    const Case cases[] = {
        {"UTF-8", "Caf\xC3\xA9 &", "Caf\xC3\xA9 Fish & Chips n "},
        {"Latin-1", "Caf\xE9 &", "Caf\xE9 Fish & Chips n "},
    };
    for (const Case& c : cases) {
        ui.pages.clear();
        PrepareRun("select NAME from ITEMS where ID = 2", c.format, "n");
        ASSERT_TRUE(RunQuery(nullptr, 0, ui)) << c.what;
        ASSERT_EQ(ui.pages, std::vector<std::string>{c.page}) << c.what;
        // CharacterCount gives 20 for both pages although their byte lengths differ, so it counts
        // characters and not bytes.
        EXPECT_EQ(CharacterCount(ui.pages[0]), 20U) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RunDb, AllEngines, EngineName);

}  // namespace
}  // namespace vpx::querybox::testing
