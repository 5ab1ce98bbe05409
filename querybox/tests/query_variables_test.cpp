// Variables of a Query Box statement: the stored form, the prompts of the substitution dialog
// and how Continue fills the values in.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scripted_ui.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/shared/config_registry.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {
namespace {

using Outcome = SubstitutionVars::Outcome;

// A statement as the author types it, and the text BuildQueryForDBText stores for the server.
struct StoredForm {
    const char* typed;
    const char* stored;
};

class BuildQueryForDBTest : public ::testing::TestWithParam<StoredForm> {};

// Each stored form runs as its own parameterised case.
TEST_P(BuildQueryForDBTest, StoresTheStatementForTheServer) {
    EXPECT_EQ(BuildQueryForDBText(GetParam().typed), GetParam().stored);
}

// Single quotes are doubled and &name is cut to a bare &. '&%town' is stored as ''%&''. &&id&& is
// wrapped as ^|^id^|^ with its case kept, while &&phone&&, &&firstname&& and &&lastname&& stay as
// && markers in lower case.
INSTANTIATE_TEST_SUITE_P(
    Statements, BuildQueryForDBTest,
    ::testing::Values(
        StoredForm{"select NAME from T where ID = &id and CITY like '&%town' and REF = "
                   "&&ordno&& and MSISDN = &&PHONE&&",
                   "select NAME from T where ID = & and CITY like ''%&'' and REF = ^|^ordno^|^ "
                   "and MSISDN = &&phone&&"},
        StoredForm{"select A from T where F = &&FirstName&& and L = &&LASTNAME&&",
                   "select A from T where F = &&firstname&& and L = &&lastname&&"},
        StoredForm{"select A from T where B = &&my var&&", "select A from T where B = && var&&"},
        StoredForm{"select A from T where B = 'it''s' and C = 'x'",
                   "select A from T where B = ''it''s'' and C = ''x''"},
        StoredForm{"select A from T where B = & and C = &,",
                   "select A from T where B = & and C = &,"},
        StoredForm{"select A from T where B like '&%'", "select A from T where B like ''&%''"},
        StoredForm{"select A from T where B = &Id", "select A from T where B = &"},
        StoredForm{"select A from T where B = &&id&& and C = &&ID&&",
                   "select A from T where B = ^|^id^|^ and C = ^|^ID^|^"},
        StoredForm{"select A from T", "select A from T"}));

// The character at start is not tested, so a leading & does not end the scan: "&id&x" from 0 stops
// at the second &, index 3. A comma, a parenthesis, a quote, a space or the end of the text also
// ends it.
TEST(FindVariableEnd, StopsAtTheFirstTerminator) {
    struct Case {
        const char* text;
        std::size_t start;
        std::size_t end;
    };
    for (const Case& c : {Case{"&id, x", 0, 3}, Case{"a=&id)", 2, 5}, Case{"&id&x", 0, 3},
                          Case{"&%town'", 1, 6}, Case{"&abc", 0, 4}, Case{"& x", 0, 1}}) {
        EXPECT_EQ(FindVariableEnd(c.text, c.start), c.end) << c.text;
    }
}

// Session rows end their prompt with a space and lower-case the name, so Ref shows as ref;
// substitution rows do not. A bare & is asked as "variable", and a '&%town' LIKE variable takes
// the name after the %.
TEST(SubstitutionPrompts, SessionThenPhoneThenSubstitutionRows) {
    struct Case {
        const char* statement;
        std::vector<std::string> prompts;
    };
    const Case cases[] = {
        {"select A from T where B = &&id&& and P = &&phone&& and C = &city",
         {"Please enter value for id: ", "Please enter Phone No:", "Please enter value for city:"}},
        {"select A from T where B = &abcdefghijklmn", {"Please enter value for abcdefg:"}},
        {"select A from T where B = & and C = &abcdefghij",
         {"Please enter value for variable:", "Please enter value for abcdefghij:"}},
        {"select A from T where B like '&%town'", {"Please enter value for town:"}},
        {"select A from T where B = &&Ref&&", {"Please enter value for ref: "}},
    };
    for (const Case& c : cases) {
        SubstitutionVars dialog(c.statement);
        std::vector<std::string> prompts;
        for (const auto& row : dialog.rows()) {
            prompts.push_back(row.prompt);
        }
        EXPECT_EQ(prompts, c.prompts) << c.statement;
    }
}

TEST(SubstitutionContinue, FillsValuesOrKeepsTheDialogOpenWithAMessage) {
    struct Case {
        const char* what;
        const char* statement;
        std::vector<std::string> values;
        Outcome outcome;
        const char* filled;  // the statement after Continue (unchanged when it stays open)
        const char* message;
    };
    // Values pair with rows in the dialog's order, not the statement's. In the phone and session
    // marker cases the first value goes to the variable written second, so those rows come before
    // substitution rows.
    const Case cases[] = {
        {"values in order",
         "select A from T where B = &b and C = &c",
         {"1", "2"},
         Outcome::Ok,
         "select A from T where B = 1 and C = 2",
         ""},
        {"LIKE pattern keeps its percent",
         "select A from T where B like '&%town'",
         {"AB"},
         Outcome::Ok,
         "select A from T where B like '%AB'",
         ""},
        {"a value holding & is inserted unchanged",
         "select A from T where B = '&b' and C = &c",
         {"x&y", "7"},
         Outcome::Ok,
         "select A from T where B = 'x&y' and C = 7",
         ""},
        {"session values replace their markers",
         "select A from T where B = &&ref&& and C = &c",
         {"R1", "3"},
         Outcome::Ok,
         "select A from T where B = R1 and C = 3",
         ""},
        {"phone fills every phone variable",
         "select A from T where P = &&Phone&& or Q = &&phone&&",
         {"0123"},
         Outcome::Ok,
         "select A from T where P = 0123 or Q = 0123",
         ""},
        {"a typed phone marker is plain text",
         "select A from T where B = &b",
         {"$@phone@$"},
         Outcome::Ok,
         "select A from T where B = $@phone@$",
         ""},
        {"a typed marker next to a phone variable stays as typed",
         "select A from T where B = &b and P = &&phone&&",
         {"0123", "$@phone@$"},
         Outcome::Ok,
         "select A from T where B = $@phone@$ and P = 0123",
         ""},
        {"a typed session marker takes no session value",
         "select A from T where C = &c and B = &&ref&&",
         {"R1", "^|^x^|^"},
         Outcome::Ok,
         "select A from T where C = ^|^x^|^ and B = R1",
         ""},
        {"an empty value",
         "select A from T where B = &b and C = &c",
         {"1", ""},
         Outcome::StayOpen,
         "select A from T where B = &b and C = &c",
         "Please specify a value for all substitution variables."},
        {"a quote in a value",
         "select A from T where B = &b",
         {"o'neil"},
         Outcome::StayOpen,
         "select A from T where B = &b",
         "Single quotes are not allowed while entering substitution variable. If you need to use "
         "single quotes, please insert them in your query."},
        {"a phone number with a letter",
         "select A from T where P = &&phone&&",
         {"01a"},
         Outcome::StayOpen,
         "select A from T where P = $@phone@$",
         "Phone No can only contain numeric values. Please re-enter Phone No."},
    };
    // Each case gets its own dialog and message capture. A value inserted by Continue is not
    // scanned again, which is why typed $@phone@$ and ^|^x^|^ come through as text.
    for (const Case& c : cases) {
        ui::ScriptedMessages messages;
        SubstitutionVars dialog(c.statement);
        // query() already holds the stored form before Continue; the phone-letter case shows a
        // phone variable held as $@phone@$.
        const std::string before = dialog.query();
        EXPECT_EQ(dialog.Continue(c.values), c.outcome) << c.what;
        EXPECT_EQ(dialog.query(), c.outcome == Outcome::Ok ? std::string(c.filled) : before)
            << c.what;
        // When the dialog stays open, the filled column holds the statement as it was, and query()
        // must still match it.
        if (c.outcome != Outcome::Ok) {
            EXPECT_EQ(before, c.filled) << c.what;
        }
        // An empty message in the table means no message may be shown.
        const std::vector<std::string> expected =
            *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(messages.texts(), expected) << c.what;
    }
}

TEST(PromptForVariables, NoAmpersandOpensNoDialogAndCancelStopsTheRun) {
    // The reset at both ends keeps this test from inheriting or leaving module state.
    testing::ResetModuleState();
    testing::ScriptedQueryUi ui;
    QueryRunState.WorkingQuery = "select A from T";
    // A statement with no & needs no dialog: there are no prompts, VariablesReady is 1 and the
    // statement goes straight to ExecutedQuery.
    PromptForVariables(ui);
    EXPECT_TRUE(ui.substitutionPrompts.empty());
    EXPECT_EQ(QueryRunState.VariablesReady, 1);
    EXPECT_EQ(QueryRunState.ExecutedQuery, "select A from T");

    QueryRunState.WorkingQuery = "select A from T where B = &b";
    PromptForVariables(ui);  // no values scripted: the author cancels
    // Cancelling leaves VariablesReady at 0, right after a run that had set it to 1.
    EXPECT_EQ(QueryRunState.VariablesReady, 0);

    ui::ScriptedMessages messages;
    // The empty first answer keeps the dialog open with its message. The second, 5, completes it,
    // and the one variable is counted.
    ui.substitutionValues = {{""}, {"5"}};
    PromptForVariables(ui);
    EXPECT_EQ(QueryRunState.VariablesReady, 1);
    EXPECT_EQ(QueryRunState.WorkingQuery, "select A from T where B = 5");
    EXPECT_EQ(QueryRunState.ExecutedQuery, QueryRunState.WorkingQuery);
    EXPECT_EQ(QueryRunState.SubstitutionVarCount, 1);
    testing::ResetModuleState();
}

// The recorded configuration data source as the identity lookup reads it: cut to what a
// 100-byte buffer holds, missing when not recorded, and a store that cannot be read is a
// failure that names its file, never a name that is not recorded.
TEST(ReadDesignerDsn, TellsAStoreThatCannotBeReadFromANameNotRecorded) {
    using registry::testing::HiveFault;
    registry::testing::ScopedBusyTimeout busyWait;
    struct Case {
        const char* label;
        std::optional<std::string> recorded;  // none: no "User DSN" value
        std::optional<HiveFault> fault;
        registry::Status status;
        std::string dsn;
    };
    // The 120-character name comes back as 99 characters, which with its terminator fill the
    // 100-byte buffer. The fault cases give Failed with an empty value, never NotFound.
    const Case cases[] = {
        {"recorded", "VPXConfig", std::nullopt, registry::Status::Ok, "VPXConfig"},
        {"longer than the buffer", std::string(120, 'd'), std::nullopt, registry::Status::Ok,
         std::string(99, 'd')},
        {"not recorded", std::nullopt, std::nullopt, registry::Status::NotFound, ""},
        {"damaged", "VPXConfig", HiveFault::Damaged, registry::Status::Failed, ""},
        {"busy", "VPXConfig", HiveFault::Busy, registry::Status::Failed, ""},
        {"cannot be opened", "VPXConfig", HiveFault::Unopenable, registry::Status::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        registry::testing::ScopedRegistryFolder folder;
        // When no User DSN is to be recorded, a value named Other is written instead, so the key
        // exists and only that value is missing.
        ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, config::DesignerKey,
                                        c.recorded ? config::UserDsnValue : "Other",
                                        c.recorded.value_or("x")),
                  registry::Status::Ok);
        std::optional<registry::testing::SpoiledHive> spoiled;
        if (c.fault) {
            // The fault is laid on the store file after the write, and the reported problem must
            // contain the spoiled hive's report.
            spoiled.emplace(registry::testing::LocalMachineFile(folder.path()), *c.fault);
        }
        // The result carries a status, a value and a problem text; in these cases the value is
        // empty for every status but Ok.
        const registry::ReadResult<std::string> dsn = ReadDesignerDsn();
        EXPECT_EQ(dsn.status(), c.status);
        EXPECT_EQ(dsn.value(), c.dsn);
        if (spoiled) {
            EXPECT_NE(dsn.problem().find(spoiled->Report()), std::string::npos) << dsn.problem();
        }
    }
}

}  // namespace
}  // namespace vpx::querybox
