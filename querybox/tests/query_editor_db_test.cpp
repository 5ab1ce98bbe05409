// The Query Editor's Run on the real engines, through the control's verbs: prompts, the rolled
// back test execution, Store Column Values and what the control keeps when the editor closes.
#include "app_db_fixture.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/query_editor.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/querybox/run_state.h"

namespace vpx::querybox::testing {
namespace {

// The &id substitution variable shows up as a bare & in the stored database form.
constexpr const char* kStatement = "select NAME, PRICE from ITEMS where ID = &id";

// Pairs the fixture's scripted ui with a control whose DoVerb opens the editor that the script
// drives.
class EditorDb : public AppDbTest {
  protected:
    // The editor as the author fills it in, then Run and Exit.
    void TypeAndRun(QueryEditor& editor, const std::string& statement, int check) {
        // The navigation message holds single quotes so that their doubling in the database form
        // can be checked.
        editor.statement = statement;
        editor.navMsg = "Send 'menu'";
        editor.resultMsg = "You chose &";
        // A check state of 1 makes Run open Store Column Values, which ui.sessionScript answers.
        editor.checkState = check;
        editor.Run(ui);
    }

    // A no-op deleter lets the box hold the fixture's ui without ever deleting a member. It must
    // be declared before box, which is initialised from it.
    std::shared_ptr<ScriptedQueryUi> shared{&ui, [](ScriptedQueryUi*) {}};
    CInquiretCtrl box{shared};
};

// Stores NAME (sent, "item") and PRICE (not sent, "Cost").
bool ChooseNameAndPrice(SessionVariables& dialog) {
    // Row 0 (NAME) is stored and sent with identifier "item". Row 1 (PRICE) is only stored, with
    // "Cost". The records then read {"NAME","0","item",1,1} and {"PRICE","1","Cost",0,1}.
    dialog.Click(0, SessionVariables::StoreColumn);
    dialog.Click(0, SessionVariables::SendColumn);
    dialog.EndEdit(0, "item");
    dialog.Click(1, SessionVariables::StoreColumn);
    dialog.EndEdit(1, "Cost");
    return dialog.Ok();
}

TEST_P(EditorDb, SuccessfulRunIsKeptByTheControlWithItsStoredColumns) {
    // One value per run: &id = 1 gives the Tea page.
    ui.substitutionValues = {{"1"}};
    ui.sessionScript = ChooseNameAndPrice;
    ui.editorScript = [this](QueryEditor& editor) {
        TypeAndRun(editor, kStatement, 1);
        EXPECT_EQ(editor.runSucceeded, 1);
        EXPECT_TRUE(editor.Exit()) << "no question right after a successful run";
    };
    // Cleared first, so that IsModified at the end shows this run's change alone.
    box.m_bModified = false;
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(ui.pages, std::vector<std::string>{"You chose Tea Send 'menu' "})
        << "PRICE is stored but not sent";
    EXPECT_EQ(box.m_strQueryForControl, kStatement);
    // The database form replaces &id with & and leaves the rest as typed.
    EXPECT_EQ(box.m_strQueryForDB, "select NAME, PRICE from ITEMS where ID = &");
    EXPECT_EQ(box.m_strNavMsgForDB, "Send ''menu''");
    EXPECT_EQ(box.m_strResFormatForControl, "You chose &");
    EXPECT_EQ(box.m_bTested, 1);
    EXPECT_EQ(box.m_bStoreColumns, 1);
    EXPECT_EQ(box.m_IndexInfoList,
              (IndexInfoList{{"NAME", "0", "item", 1, 1}, {"PRICE", "1", "Cost", 0, 1}}));
    EXPECT_TRUE(box.IsModified());

    // The designer's "Test Query" re-runs the stored statement without the editor.
    ui.pages.clear();
    ui.substitutionValues = {{"3"}};
    // m_bTested is reset so that the later check shows the rerun set it again.
    box.m_bTested = 0;
    // With this window message, DoVerb re-runs the stored statement directly. editorRuns stays at
    // the 1 of the first verb, and &id = 3 gives Cake.
    const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
    box.DoVerb(ole::VerbPrimary, &rerun, {});
    EXPECT_EQ(ui.editorRuns, 1);
    EXPECT_EQ(ui.pages, std::vector<std::string>{"You chose Cake Send 'menu' "});
    EXPECT_EQ(box.m_bTested, 1);
}

TEST_P(EditorDb, ChangedStatementRebuildsTheColumnsAndDropsTheChoices) {
    // Two runs, so two substitution values. The second run's session cancels.
    ui.substitutionValues = {{"1"}, {"1"}};
    std::vector<std::vector<std::string>> idsSeen;
    ui.sessionScript = [&idsSeen](SessionVariables& dialog) {
        std::vector<std::string> ids;
        for (const auto& row : dialog.rows()) {
            ids.push_back(row.name + "=" + row.uniqueId);
        }
        idsSeen.push_back(ids);
        // Only the first session picks columns. The second cancels, so the second run fails.
        return idsSeen.size() == 1 ? ChooseNameAndPrice(dialog) : false;
    };
    ui.editorScript = [this](QueryEditor& editor) {
        TypeAndRun(editor, kStatement, 1);
        TypeAndRun(editor, "SELECT NAME, PRICE FROM ITEMS WHERE ID = &id", 1);
        EXPECT_EQ(QueryRunState.RunSucceeded, 0) << "Cancel in Store Column Values";
        EXPECT_EQ(editor.runSucceeded, 1) << "the earlier run still counts";
    };
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    ASSERT_EQ(idsSeen.size(), 2U);
    // Both sessions list the rows with empty identifiers: the second statement got fresh columns
    // rather than the first run's choices.
    EXPECT_EQ(idsSeen[0], (std::vector<std::string>{"NAME=", "PRICE="}));
    EXPECT_EQ(idsSeen[1], (std::vector<std::string>{"NAME=", "PRICE="}))
        << "letter case alone is a changed statement";
    EXPECT_EQ(box.m_strQueryForControl, kStatement) << "the last successful run's text is kept";
    EXPECT_EQ(box.m_bTested, 0) << "the last run did not succeed";
}

TEST_P(EditorDb, EveryColumnStoredButNotSentShowsTheMessageOnce) {
    // Neither column is sent. The & of the result format stays literal and the page gets no
    // separating blanks.
    ui.substitutionValues = {{"2"}};
    ui.sessionScript = [](SessionVariables& dialog) {
        dialog.Click(0, SessionVariables::StoreColumn);
        dialog.EndEdit(0, "n");
        dialog.Click(1, SessionVariables::StoreColumn);
        dialog.EndEdit(1, "p");
        return dialog.Ok();
    };
    ui.editorScript = [this](QueryEditor& editor) { TypeAndRun(editor, kStatement, 1); };
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    EXPECT_EQ(ui.pages, std::vector<std::string>{"You chose &Send 'menu'"});
    EXPECT_EQ(ui.moreEnabledOnPage, std::vector<bool>{false});
    EXPECT_EQ(box.m_bTested, 1);
}

TEST_P(EditorDb, CaseOnlyCorrectionIsRunAndKept) {
    const std::string before = "select NAME from ITEMS where NAME = 'tea'";
    const std::string after = "select NAME from ITEMS where NAME = 'Tea'";
    // The stored statement is set before BuildQueryForDB, which derives the database form from it.
    box.m_strQueryForControl = before;
    box.m_strNavMsgForControl = "Nav";
    box.m_strResFormatForControl = "Found &";
    box.BuildQueryForDB();
    box.m_bTested = 1;
    box.m_bModified = false;
    ui.editorScript = [this, &after](QueryEditor& editor) {
        editor.statement = after;
        EXPECT_FALSE(editor.Exit()) << "a case-only edit not yet run asks before closing";
        editor.Run(ui);
        EXPECT_EQ(editor.runSucceeded, 1);
        EXPECT_TRUE(editor.Exit());
    };
    // The queued answer to the question that Exit asks before the run. No keeps the editor open,
    // so that Exit returns false.
    messages.Push(ui::Answer::No);
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    EXPECT_EQ(ui.pages, std::vector<std::string>{"Found Tea Nav "});
    EXPECT_EQ(box.m_strQueryForControl, after);
    // The corrected quotes appear doubled in the database form.
    EXPECT_EQ(box.m_strQueryForDB, "select NAME from ITEMS where NAME = ''Tea''");
    EXPECT_EQ(box.m_bTested, 1);
    EXPECT_TRUE(box.IsModified());
}

TEST_P(EditorDb, CancelledColumnChoiceLeavesTheControlsRecords) {
    // The control's records before the editor opens. Cancel in the session must leave them as they
    // are.
    const IndexInfoList chosen{{"NAME", "0", "item", 1, 1}, {"PRICE", "1", "cost", 0, 1}};
    box.m_strQueryForControl = kStatement;
    box.m_strNavMsgForControl = "Send 'menu'";
    box.m_strResFormatForControl = "You chose &";
    box.m_strNavMsgForDB = "Send ''menu''";
    box.m_strResFormatForDB = "You chose &";
    // The database form is built from the statement just set, so the box starts as a consistent
    // tested state.
    box.BuildQueryForDB();
    box.m_bStoreColumns = 1;
    box.m_bTested = 1;
    box.m_IndexInfoList = chosen;
    box.m_bModified = false;
    ui.substitutionValues = {{"1"}};
    std::vector<std::string> offered;
    ui.sessionScript = [&offered](SessionVariables& dialog) {
        for (const auto& row : dialog.rows()) {
            offered.push_back(row.name + "=" + row.uniqueId);
        }
        // Cancelling fails the run. The question Exit then asks is answered by the Yes queued
        // below.
        return false;  // Cancel
    };
    ui.editorScript = [this](QueryEditor& editor) {
        TypeAndRun(editor, "SELECT NAME, PRICE FROM ITEMS WHERE ID = &id", 1);
        EXPECT_TRUE(editor.Exit()) << "Yes to the question";
    };
    messages.Push(ui::Answer::Yes);
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    EXPECT_EQ(offered, (std::vector<std::string>{"NAME=", "PRICE="}))
        << "the changed statement offered freshly listed columns";
    EXPECT_EQ(box.m_IndexInfoList, chosen) << "Cancel keeps the control's records";
    EXPECT_EQ(box.m_bStoreColumns, 1);
    EXPECT_EQ(box.m_bTested, 1);
    EXPECT_EQ(box.m_strQueryForControl, kStatement);
    EXPECT_FALSE(box.IsModified());
}

TEST_P(EditorDb, ChoicesOfAnEarlierRunMarkTheBoxChangedDespiteALaterCancel) {
    box.m_strQueryForControl = kStatement;
    box.m_strNavMsgForControl = "Send 'menu'";
    box.m_strResFormatForControl = "You chose &";
    box.m_strNavMsgForDB = "Send ''menu''";
    box.m_strResFormatForDB = "You chose &";
    box.BuildQueryForDB();
    box.m_bTested = 1;
    box.m_bStoreColumns = 1;
    // Records with empty identifiers and no flags, so that the first run's choices differ from
    // them.
    box.m_IndexInfoList = {{"NAME", "0", "", 0, 0}, {"PRICE", "1", "", 0, 0}};
    box.m_bModified = false;
    ui.substitutionValues = {{"1"}, {"1"}};
    int sessions = 0;
    ui.sessionScript = [&sessions](SessionVariables& dialog) {
        // The first session chooses NAME and PRICE and the second cancels. The first run's records
        // stay with the box.
        return ++sessions == 1 ? ChooseNameAndPrice(dialog) : false;
    };
    ui.editorScript = [this](QueryEditor& editor) {
        TypeAndRun(editor, kStatement, 1);
        TypeAndRun(editor, "SELECT NAME, PRICE FROM ITEMS WHERE ID = &id", 1);
        EXPECT_TRUE(editor.Exit()) << "Yes to the question";
    };
    messages.Push(ui::Answer::Yes);
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    EXPECT_EQ(box.m_IndexInfoList,
              (IndexInfoList{{"NAME", "0", "item", 1, 1}, {"PRICE", "1", "Cost", 0, 1}}));
    EXPECT_EQ(box.m_bStoreColumns, 1);
    EXPECT_TRUE(box.IsModified()) << "the records chosen by the first run are a change to save";
}

TEST_P(EditorDb, TestQueryRefusesAStatementThatIsNoQuery) {
    box.m_strQueryForControl = "drop table ITEMS";
    box.m_strNavMsgForControl = "Nav";
    // Test Query re-runs the stored statement, which is checked here before anything reaches the
    // database.
    const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
    box.DoVerb(ole::VerbPrimary, &rerun, {});
    EXPECT_EQ(messages.texts(), std::vector<std::string>{InvalidStatementKindMessage});
    // The count of 3 shows the DROP never ran.
    EXPECT_EQ(Scalar("select count(*) from ITEMS"), "3") << "the table is still there";
    EXPECT_EQ(box.m_bTested, 0);
}

// The limits are those of what the compiler writes: texts whose stored forms are exactly as
// long as the compiled columns run and fit them on every engine; one byte more is refused before
// anything runs, counted in bytes.
TEST_P(EditorDb, TextsAtTheStoredLimitsRunAndFitTheCompiledColumns) {
    // 660 quoted values: 2,678 bytes as typed, 3,998 stored with every quote doubled.
    std::string values = "'a'";
    // 660 quoted values hold 1,320 quotes. Doubling them adds 1,320 bytes to the stored form.
    for (int i = 1; i < 660; ++i) {
        values += ",'a'";
    }
    // The two blanks before the parenthesis are the room that the over-long case at the end uses.
    const std::string statement = "select NAME from ITEMS where NAME in (" + values + "  )";
    // 118 + 21 = 139 bytes typed; doubling the 21 quotes gives 160, the width of MESSAGE.
    const std::string navMsg = std::string(118, 'n') + std::string(21, '\'');
    // 2 + 499 = 501 bytes typed; doubling gives 2 + 998 = 1,000, the width of RESULT_FORMAT.
    const std::string resultMsg = "& " + std::string(499, '\'');
    const std::string uniqueId(MaxUniqueIdLength, 'u');
    ASSERT_EQ(BuildQueryForDBText(statement).size(), MaxStoredStatementLength);
    ASSERT_EQ(DoubleSingleQuotes(navMsg).size(), MaxStoredNavMsgLength);
    ASSERT_EQ(DoubleSingleQuotes(resultMsg).size(), MaxStoredResultMsgLength);

    OpenedEditor opened(statement, navMsg, resultMsg);
    QueryEditor& editor = opened.editor;
    editor.Run(ui);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(editor.runSucceeded, 1);
    // No item is named a, so the page is the no-information text followed directly by the
    // navigation message.
    EXPECT_EQ(ui.pages, std::vector<std::string>{"No information found." + navMsg});

    // The compiled columns, as wide as the configuration database's.
    odbc::Connection db = Connect();
    db.execute(
        "CREATE TABLE COMPILED (QUERY_TEXT VARCHAR(4000), MESSAGE VARCHAR(160), "
        "RESULT_FORMAT VARCHAR(1000), UNIQUE_ID VARCHAR(50))",
        {}, odbc::Rewrite::AsWritten);
    // The texts go in as parameters, so their doubled quotes are stored as they are rather than
    // read as SQL quoting.
    db.execute("INSERT INTO COMPILED VALUES (?, ?, ?, ?)",
               {BuildQueryForDBText(statement), DoubleSingleQuotes(navMsg),
                DoubleSingleQuotes(resultMsg), uniqueId},
               odbc::Rewrite::AsWritten);
    EXPECT_EQ(Scalar("select QUERY_TEXT from COMPILED"), BuildQueryForDBText(statement));

    // A blank of the statement becomes a two-byte character: 4,000 characters, 4,001 bytes.
    ui.pages.clear();
    // One blank becomes the two-byte é. The character count stays 4,000 while the byte count
    // passes the limit by one.
    editor.statement = "select NAME from ITEMS where NAME in (" + values + " \xC3\xA9)";
    editor.Run(ui);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{
                  "The Database Query field takes 4001 bytes as stored in the database, with its "
                  "single quotes doubled, but the database can hold at most 4000. Please shorten "
                  "it."});
    // The refusal comes before anything runs: no page and no substitution prompt.
    EXPECT_TRUE(ui.pages.empty());
    EXPECT_TRUE(ui.substitutionPrompts.empty());
}

// Every test runs once for each engine in AllEngines.
INSTANTIATE_TEST_SUITE_P(Engines, EditorDb, AllEngines, EngineName);

}  // namespace
}  // namespace vpx::querybox::testing
