// The Query Editor's checks before anything runs, Exit's question, and the rules of Store
// Column Values.
#include <gtest/gtest.h>

#include "scripted_ui.h"
#include "vpx/querybox/query_editor.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {
namespace {

class QueryEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetModuleState();
        editor.list = &list;
        editor.listChanged = &listChanged;
    }
    void TearDown() override { testing::ResetModuleState(); }

    IndexInfoList list;
    std::int32_t listChanged = 0;
    QueryEditor editor;
    testing::ScriptedQueryUi ui;
};

// Each case must be refused by Run with exactly one message and before any substitution prompt, so
// the checks all happen ahead of asking for values such as &b in the long statement.
TEST_F(QueryEditorTest, RunRefusesBeforeAnyPromptWithTheReason) {
    // 38 bytes of text before the filler, 4100 filler bytes and the closing quote make 4139, the
    // figure the message reports.
    const std::string kLongStatement =
        "select A from T where B = &b and C = '" + std::string(4100, 'x') + "'";
    // 146 bytes, one more than the 145 the Navigation Message field allows.
    const std::string kLongNav(146, 'n');
    // "Found & " is 8 bytes, so with 1004 filler bytes the total is 1012.
    const std::string kLongResult = "Found & " + std::string(1004, 'r');
    // Fits as typed (3,994 bytes), not as stored: every quote doubled makes 5,972 bytes.
    std::string kQuotedList = "select NAME from ITEMS where NAME in ('a'";
    // The opening list already holds one 'a', so 988 more items of 4 bytes each bring the 41-byte
    // head to 3993, and the closing parenthesis makes 3994. Its 1978 quotes raise that to 5972
    // once doubled.
    for (int i = 1; i < 989; ++i) {
        kQuotedList += ",'a'";
    }
    kQuotedList += ")";
    // 140 bytes pass the 145-byte typed limit, but doubling the 21 quotes gives 161, one over the
    // stored limit of 160.
    const std::string kQuotedNav = std::string(119, 'n') + std::string(21, '\'');
    // 501 bytes typed; the 500 doubled quotes give 1001 stored, one over 1000.
    const std::string kQuotedResult = "&" + std::string(500, '\'');
    std::string kWideResult = "&";  // 500 characters of two bytes each
    // Each "\xC3\xA9" pair is one two-byte UTF-8 character, so the text is 501 characters but 1001
    // bytes. The refusal shows the limit counts bytes.
    for (int i = 0; i < 500; ++i) {
        kWideResult += "\xC3\xA9";
    }
    struct Case {
        const char* what;
        const char* statement;
        const char* nav;
        const char* result;
        int check;
        int anonymous;
        const char* message;
    };
    // The empty Result Message in the update case would also fail the placeholder check. Since
    // only the store-columns message appears, that check comes first. The anonymous cases show
    // identity names matched regardless of case and quoted in lower case.
    const Case cases[] = {
        {"empty", "", "Nav", "&", 0, 0,
         "Please specify a valid select, insert, update or delete SQL query in the Database "
         "Query field."},
        {"unknown kind", "merge into T", "Nav", "&", 0, 0,
         "Please specify a valid select, insert, update or delete SQL query in the Database "
         "Query field."},
        {"no space", "select", "Nav", "&", 0, 0,
         "Please specify a valid select, insert, update or delete SQL query in the Database "
         "Query field."},
        {"leading space", " select A from T", "Nav", "&", 0, 0,
         "Please specify a valid select, insert, update or delete SQL query in the Database "
         "Query field."},
        {"first name in anonymous mode", "select A from T where F = &&FirstName&&", "Nav", "&", 0,
         1, "Identity variable \"&&firstname&&\" cannot be used in Anonymous User Mode."},
        {"both names in anonymous mode",
         "select A from T where F = &&firstname&& and L = &&LASTNAME&&", "Nav", "&", 0, 1,
         "Identity variables \"&&firstname&&\" and \"&&lastname&&\" cannot be used in Anonymous "
         "User Mode."},
        {"no navigation message", "select A from T", "", "&", 0, 0,
         "Please specify a message that informs the user of available options from this state "
         "in the Navigation Message Field."},
        {"update with stored columns", "update T set A = &a", "Nav", "", 1, 0,
         "Unable to store column values as insert, update or delete SQL statements do not "
         "return columns."},
        {"only escaped ampersands", "select A from T", "Nav", "Tom \\& Jerry", 0, 0,
         "Please specify result text along with a placeholder (&) for at least one of the "
         "columns being returned by this query in the Result Message field."},
        {"statement too long", kLongStatement.c_str(), "Nav", "&", 0, 0,
         "The Database Query field can hold at most 4000 bytes, but it has 4139. Please "
         "shorten it."},
        {"navigation message too long", "select A from T", kLongNav.c_str(), "&", 0, 0,
         "The Navigation Message field can hold at most 145 bytes, but it has 146. Please "
         "shorten it."},
        {"result message too long", "select A from T", "Nav", kLongResult.c_str(), 0, 0,
         "The Result Message field can hold at most 1000 bytes, but it has 1012. Please "
         "shorten it."},
        {"result message of fewer characters than bytes", "select A from T", "Nav",
         kWideResult.c_str(), 0, 0,
         "The Result Message field can hold at most 1000 bytes, but it has 1001. Please "
         "shorten it."},
        {"statement too long as stored", kQuotedList.c_str(), "Nav", "&", 0, 0,
         "The Database Query field takes 5972 bytes as stored in the database, with its single "
         "quotes doubled, but the database can hold at most 4000. Please shorten it."},
        {"navigation message too long as stored", "select A from T", kQuotedNav.c_str(), "&", 0, 0,
         "The Navigation Message field takes 161 bytes as stored in the database, with its "
         "single quotes doubled, but the database can hold at most 160. Please shorten it."},
        {"result message too long as stored", "select A from T", "Nav", kQuotedResult.c_str(), 0, 0,
         "The Result Message field takes 1001 bytes as stored in the database, with its single "
         "quotes doubled, but the database can hold at most 1000. Please shorten it."},
    };
    // Messages are collected inside each pass, so texts() holds only what that case produced.
    for (const Case& c : cases) {
        ui::ScriptedMessages messages;
        // Anonymous mode is set on every pass so each case states its own mode instead of taking
        // the previous one's.
        QueryAnonymousMode = c.anonymous;
        editor.statement = c.statement;
        editor.navMsg = c.nav;
        editor.resultMsg = c.result;
        editor.checkState = c.check;
        editor.Open();
        editor.Run(ui);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(ui.substitutionPrompts.empty()) << c.what;
        EXPECT_EQ(editor.runSucceeded, 0) << c.what;
    }
}

// Open records the fields that Exit compares against, so an unchanged statement exits silently.
TEST_F(QueryEditorTest, ExitAsksOnlyWhenSomethingChangedSinceTheLastGoodRun) {
    editor.statement = "select A from T";
    editor.navMsg = "Nav";
    editor.resultMsg = "&";
    editor.Open();
    {
        ui::ScriptedMessages messages;
        editor.statement = "select A from T";
        EXPECT_TRUE(editor.Exit()) << "unchanged";
        EXPECT_TRUE(messages.texts().empty());
    }
    // Answering No keeps the editor open, so Exit returns false. Exactly one question is shown
    // each time.
    for (const char* changed : {"SELECT A FROM T", "select a from T"}) {
        ui::ScriptedMessages messages({ui::Answer::No});
        editor.statement = changed;
        EXPECT_FALSE(editor.Exit()) << changed << ": letter case alone is a change";
        EXPECT_EQ(messages.shown().size(), 1U) << changed;
    }
    // The statement is restored so that only checkState differs from what Open recorded.
    editor.statement = "select A from T";
    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        ui::ScriptedMessages messages({answer});
        editor.checkState = 1;
        // Exit's result follows the answer: false on No, true on Yes.
        EXPECT_EQ(editor.Exit(), answer == ui::Answer::Yes);
        ASSERT_EQ(messages.shown().size(), 1U);
        EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::YesNo);
    }
}

// The first three fields appear to be a column name, an index and an identifier. PRICE is loaded
// already stored with identifier "cost", and the other two rows are not stored.
class SessionVariablesTest : public ::testing::Test {
  protected:
    IndexInfoList list{
        {"NAME", "0", "", 0, 0}, {"PRICE", "1", "cost", 1, 1}, {"NOTE", "2", "", 0, 0}};
    std::int32_t changed = 0;
    // Declared after list and changed so both exist when the dialog is built over them, since
    // members are constructed in declaration order.
    SessionVariables dialog{list, changed};
};

// An unstored row refuses both the identifier edit and the Send click, and storing it unlocks
// both.
TEST_F(SessionVariablesTest, StoringARowEnablesItsSendAndIdentifier) {
    EXPECT_FALSE(dialog.CanEditUniqueId(0));
    dialog.Click(0, SessionVariables::SendColumn);
    EXPECT_FALSE(dialog.rows()[0].send) << "Send To User follows Store Column Value";
    dialog.Click(0, SessionVariables::StoreColumn);
    EXPECT_TRUE(dialog.CanEditUniqueId(0));
    dialog.Click(0, SessionVariables::SendColumn);
    EXPECT_TRUE(dialog.rows()[0].send);

    // Row 1 starts stored and sent, so the first Send click clears send without any store click.
    dialog.Click(1, SessionVariables::SendColumn);
    EXPECT_FALSE(dialog.rows()[1].send) << "a row loaded as stored takes the click at once";
    dialog.Click(1, SessionVariables::StoreColumn);
    EXPECT_FALSE(dialog.rows()[1].store);
    EXPECT_EQ(dialog.rows()[1].uniqueId, "") << "unstoring empties the identifier";
    EXPECT_FALSE(dialog.rows()[1].send);
}

// "COST" clashes with row 1's "cost" despite the case, so the edit is refused and row 0 keeps its
// earlier empty identifier. "name" is accepted: it matches only a column name, not another row's
// identifier.
TEST_F(SessionVariablesTest, DuplicateIdentifierIsRefusedIgnoringCase) {
    ui::ScriptedMessages messages;
    dialog.Click(0, SessionVariables::StoreColumn);
    EXPECT_FALSE(dialog.EndEdit(0, "COST"));
    EXPECT_EQ(dialog.rows()[0].uniqueId, "");
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Duplication has occurred between two unique id values. "
                                       "The latest edited value\nhas converted to the value "
                                       "before editing was started."});
    EXPECT_TRUE(dialog.EndEdit(0, "name"));
}

// Each failing case must leave the records equal to their copy and the changed flag at 0, so Ok
// validates everything before writing.
TEST_F(SessionVariablesTest, OkChecksEveryRowBeforeChangingAnyRecord) {
    struct Case {
        const char* what;
        const char* id0;  // row 0 is stored with this identifier
        const char* id2;  // row 2 stays unstored; its text is still checked
        const char* message;
    };
    // Identity names are matched ignoring case, but the message quotes the text as typed. Row
    // numbers in messages count from 1, so row 0 is reported as row 1 and row 2 as row 3.
    const Case cases[] = {
        {"identity name", "phone", "",
         "phone represents an identity variable and therefore "
         "cannot be used as a unique identifier for a session "
         "variable."},
        {"identity name in capitals, as it is saved lower-cased", "Phone", "",
         "Phone represents an identity variable and therefore "
         "cannot be used as a unique identifier for a session "
         "variable."},
        {"last name in capitals", "LastName", "",
         "LastName represents an identity variable and therefore "
         "cannot be used as a unique identifier for a session "
         "variable."},
        {"space", "my id", "",
         "Space is not allowed in unique id column. Please delete space "
         "from row number 1."},
        {"empty", "", "", "Please assign a unique ID to all the columns that are being stored."},
        {"hyphen on an unstored row", "name", "a-b",
         "Unique Identifier field can only contain alpha-numeric characters."},
        {"identifier longer than its column", "a12345678901234567890123456789012345678901234567890",
         "", "The Unique ID field can hold at most 50 bytes, but row 1 has 51. Please shorten it."},
        {"long identifier on an unstored row", "name",
         "b12345678901234567890123456789012345678901234567890123456789",
         "The Unique ID field can hold at most 50 bytes, but row 3 has 60. Please shorten it."},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy of the fixture list so failures cannot leak between
        // cases.
        IndexInfoList records = list;
        // std::next is used because the list is walked by iterator rather than indexed.
        std::next(records.begin(), 2)->UniqueID = c.id2;  // loaded so, though not stored
        const IndexInfoList before = records;
        std::int32_t flag = 0;
        SessionVariables d(records, flag);
        d.Click(0, SessionVariables::StoreColumn);
        d.EndEdit(0, c.id0);
        ui::ScriptedMessages messages;
        EXPECT_FALSE(d.Ok()) << c.what;
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(records, before) << c.what;
        EXPECT_EQ(flag, 0) << c.what;
    }
}

TEST_F(SessionVariablesTest, OkStoresTheChoicesAndMarksTheListChanged) {
    {
        ui::ScriptedMessages messages;
        // Unstoring PRICE leaves no stored row at all, so Ok refuses with the at-least-one
        // message.
        dialog.Click(1, SessionVariables::StoreColumn);
        EXPECT_FALSE(dialog.Ok());
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{"Please select at least one database column to store."});
    }
    dialog.Click(0, SessionVariables::StoreColumn);
    // "Phones" contains the identity name "phone" but is not equal to it, and at exactly 50 bytes
    // it sits on the limit, so it is accepted.
    dialog.EndEdit(0, "Phones" + std::string(44, 'x'));  // 50 bytes: as wide as the column
    ASSERT_TRUE(dialog.Ok());
    // NAME now carries the typed identifier and a stored mark, with send still 0 because it was
    // never clicked.
    EXPECT_EQ(list.front(), (IndexInfo{"NAME", "0", "Phones" + std::string(44, 'x'), 0, 1}));
    // PRICE, unstored, loses its identifier "cost" and both marks.
    EXPECT_EQ(*std::next(list.begin()), (IndexInfo{"PRICE", "1", "", 0, 0}));
    // A successful Ok sets the changed flag the dialog was built with.
    EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace vpx::querybox
