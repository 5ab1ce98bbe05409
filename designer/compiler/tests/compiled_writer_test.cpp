// Writing an application's compiled rows from a small diagram, on every engine.
#include "vpx/compiler/compiled_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "config_rows.h"
#include "vpx/compiler/compile_checks.h"
#include "vpx/compiler/compiled_rows.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"

namespace vpx::compiler {
namespace {

using document::CStatewrightCntrItem;

class ScriptedAnswers : public BoxAnswers {
  public:
    std::string Keyword(CStatewrightCntrItem& box) override { return keywords[&box]; }
    IndexInfoList* IndexInfoListOf(CStatewrightCntrItem& box) override {
        auto found = lists.find(&box);
        return found == lists.end() ? nullptr : &found->second;
    }
    std::string Label(CStatewrightCntrItem& box) override { return labels[&box]; }
    bool IsTested(CStatewrightCntrItem& box) override { return !untested.contains(&box); }
    bool IsUniqueIdDefined(CStatewrightCntrItem& box, const std::string& name) override {
        return stored[&box] == name;
    }
    std::map<const CStatewrightCntrItem*, std::string> keywords;
    std::map<const CStatewrightCntrItem*, std::string> labels;
    std::map<const CStatewrightCntrItem*, std::string> stored;
    std::set<const CStatewrightCntrItem*> untested;
    std::map<const CStatewrightCntrItem*, IndexInfoList> lists;
};

class RecordedOutput : public CompileOutput {
  public:
    void Append(const std::string& line) override { lines.push_back(line); }
    void Show() override { ++shown; }
    void Close() override { lines.clear(); }
    std::vector<std::string> lines;
    int shown = 0;
};

// Menu (Message Box, initial state 0) --"1"--> Find (Query Box, state 1) --"2"--> Menu.
class CompiledWriter : public testing::ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AddApp({.id = 7, .name = "Weather", .keyword = "weather", .compiled = false});
        AddApp({.id = 8, .name = "Other", .keyword = "other"});
        document::CurrentAppName = "Weather";
        editor::ClearDiagramNodeList();
        menu = Box(editor::MessageBoxKind, 0);
        menu->text = "1 forecast, 2 quit";
        find = Box(editor::QueryBoxKind, 1);
        find->query = "select city, temp from t where city = '^|^city^|^'";
        find->navigationMessage = "Reply 2 for the menu";
        find->resultFormat = "%1 is %2";
        Link(*menu, *find, "1");
        Link(*find, *menu, "2");
        answers.keywords[menu->item] = "menu'); drop table States; --";
        answers.keywords[find->item] = "find";
        answers.lists[find->item] = {{"CITY", "0", "CityName", 1, 1},
                                     {"TEMP", "1", "temp", 0, 0},
                                     {"WIND", "2", "Wind", 0, 1}};
    }
    void TearDown() override {
        editor::ClearDiagramNodeList();
        ConfigRowsTest::TearDown();
    }

    editor::DiagramNode* Box(const char* kind, int stateId) {
        auto node = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        node->kind = kind;
        node->stateId = stateId;
        return &editor::AppendDiagramNode(std::move(node));
    }
    editor::DiagramNode* Link(editor::DiagramNode& from, editor::DiagramNode& to,
                              const std::string& value) {
        auto node = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        node->kind = editor::ArrowLinkKind;
        node->text = value;
        node->startBox = from.item;
        node->endBox = to.item;
        from.leavingLinks.push_back(node->item);
        return &editor::AppendDiagramNode(std::move(node));
    }

    int Compile() {
        int appId = 0;
        EXPECT_EQ(DeleteCompiledRows(appId), 1);
        BuildTransitionList(transitions);
        return WriteCompiledApplication(doc, answers, transitions.get(), appId, output);
    }

    std::vector<std::string> Rows(const std::string& sql) const {
        odbc::Connection db = Connect();
        odbc::ResultSet rows = db.query(sql);
        std::vector<std::string> out;
        while (rows.next()) {
            std::string row;
            for (int c = 0; c < rows.columnCount(); ++c) {
                row += (c == 0 ? "" : "|") + rows.textOrEmpty(c);
            }
            out.push_back(row);
        }
        return out;
    }
    std::string Compiled(int appId) const {
        odbc::Connection db = Connect();
        odbc::ResultSet rows = db.query("select Compiled from SMS_Application where App_id = ?",
                                        {std::int64_t{appId}});
        return rows.next() ? rows.textOrEmpty(0) : "<none>";
    }

    document::CStatewrightDoc doc;
    editor::DiagramNode* menu = nullptr;
    editor::DiagramNode* find = nullptr;
    ScriptedAnswers answers;
    RecordedOutput output;
    std::unique_ptr<TransitionCheckNode> transitions;
};

TEST_P(CompiledWriter, WritesEveryRowOfTheDiagramAndMarksTheApplicationCompiled) {
    ASSERT_EQ(Compile(), 1) << ::testing::PrintToString(messages.texts());
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(Rows("select State_ID, State_Name, Contents_Type, Message, Query, Result_Format "
                   "from States where App_id = 7 order by State_ID"),
              (std::vector<std::string>{
                  "0|menu'); drop table States; --|1|1 forecast, 2 quit||",
                  "1|find|0|Reply 2 for the menu|select city, temp from t where city = "
                  "'^|^city^|^'|%1 is %2"}));
    EXPECT_EQ(Rows("select Current_State_ID, User_Input, Next_State_ID from State_Transition "
                   "where App_id = 7 order by Current_State_ID"),
              (std::vector<std::string>{"0|1|1", "1|2|0"}));
    EXPECT_EQ(Rows("select State_Id, Col_Index, Unique_Id, Send_To_User from Stored_Columns "
                   "where App_Id = 7 order by Col_Index"),
              (std::vector<std::string>{"1|0|cityname|y", "1|2|wind|n"}))
        << "the unstored element is skipped but counted";
    EXPECT_EQ(answers.lists[find->item].front().UniqueID, "cityname")
        << "the box's own record holds the lower-cased identifier";
    EXPECT_EQ(answers.lists[find->item].back().UniqueID, "wind");
    EXPECT_EQ(Compiled(7), "y");
    EXPECT_EQ(Count("States", 8), 2) << "another application's rows stay";

    ASSERT_EQ(Compile(), 1) << "a second compile replaces the rows";
    EXPECT_EQ(Count("States", 7), 2);
    EXPECT_EQ(Count("State_Transition", 7), 2);
    EXPECT_EQ(Count("Stored_Columns", 7), 2);
}

TEST_P(CompiledWriter, FailedTransitionRowKeepsTheRowsBeforeIt) {
    odbc::fault::Scope scope;
    BuildTransitionList(transitions);
    // Statements of a whole run; its last one is the second transition's insert.
    odbc::fault::FailAt(1000000, "SQLExecDirect");
    ASSERT_TRUE(WriteStateTransitions(transitions.get(), 7));
    const long statements = odbc::fault::CallCount();
    ASSERT_EQ(DeleteTransitionRows(), 1);

    odbc::fault::FailAt(statements, "SQLExecDirect");
    EXPECT_FALSE(WriteStateTransitions(transitions.get(), 7));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{
                  "There are two transitions from some state to another with the same input."});
    EXPECT_EQ(Rows("select Current_State_ID, User_Input, Next_State_ID from State_Transition "
                   "where App_id = 7"),
              std::vector<std::string>{"0|1|1"})
        << "the rows committed before it stay";
    EXPECT_FALSE(CompileDatabase().isOpen()) << "closed after the failure";
}

TEST_P(CompiledWriter, IncompleteBoxesAreRefusedBeforeTheirRow) {
    struct Case {
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"query", "Unable to test query as required details are missing."},
        {"navigation", "Unable to test query as required details are missing."},
        {"format", "Unable to test query as required details are missing."},
        {"message", "Some of the fields are empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string field = c.field;
        editor::DiagramNode saved = *find;
        std::string savedText = menu->text;
        if (field == "query")
            find->query.clear();
        if (field == "navigation")
            find->navigationMessage.clear();
        if (field == "format")
            find->resultFormat.clear();
        if (field == "message")
            menu->text.clear();
        const std::size_t before = messages.shown().size();
        EXPECT_FALSE(WriteStates(7, answers));
        ASSERT_EQ(messages.shown().size(), before + 1);
        EXPECT_EQ(messages.shown().back().text, c.message);
        EXPECT_EQ(Compiled(7), "n");
        find->query = saved.query;
        find->navigationMessage = saved.navigationMessage;
        find->resultFormat = saved.resultFormat;
        menu->text = savedText;
        DeleteStateRows();
    }
}

TEST_P(CompiledWriter, UnreachableDatabaseFailsEachWriterWithItsMessage) {
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                    document::UserDsnValue, "vpx_no_such_dsn"),
              registry::Status::Ok);
    BuildTransitionList(transitions);
    EXPECT_FALSE(WriteStateTransitions(transitions.get(), 7));
    EXPECT_FALSE(WriteStates(7, answers));
    EXPECT_FALSE(WriteStoredColumns(doc, answers));
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].text, "Unable to connect to the VPX database.");
    EXPECT_EQ(messages.shown()[1].text, "Unable to connect to Varuno Plexim database.");
    EXPECT_EQ(messages.shown()[1].icon, ui::Icon::Information);
    EXPECT_EQ(messages.shown()[1].caption, "VPX Statewright");
    EXPECT_NE(messages.shown()[2].text.find("Data source name not found"), std::string::npos)
        << "the database's own error text: " << messages.shown()[2].text;
}

TEST_P(CompiledWriter, StoredColumnsAreWrittenAllOrNothing) {
    odbc::fault::Scope scope;
    // Statements of a whole run; its last one is the second row's insert.
    odbc::fault::FailAt(1000000, "SQLExecDirect");
    ASSERT_TRUE(WriteStoredColumns(doc, answers));
    const long statements = odbc::fault::CallCount();
    ASSERT_EQ(DeleteStoredColumnRows(), 1);
    answers.lists[find->item].front().UniqueID = "CityName";

    odbc::fault::FailAt(statements, "SQLExecDirect");
    BuildTransitionList(transitions);
    EXPECT_EQ(WriteCompiledApplication(doc, answers, transitions.get(), 7, output), 0);
    EXPECT_EQ(output.shown, 1) << "the output pane shows the failure";
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("Injected failure"), std::string::npos)
        << messages.shown()[0].text;
    EXPECT_EQ(Count("Stored_Columns", 7), 0) << "the first row went back with the second";
    EXPECT_EQ(Count("State_Transition", 7), 0) << "nothing after the failed writer runs";
    EXPECT_EQ(Compiled(7), "n");
}

TEST_P(CompiledWriter, CompileCommandReplacesTheRowsAndSignalsOnlyAnEnabledApplication) {
    struct Case {
        char status;
        bool signalled;
    };
    for (const Case& c : {Case{'d', false}, Case{'e', true}}) {
        SCOPED_TRACE(c.status);
        {
            odbc::Connection db = Connect();
            db.execute("update SMS_Application set App_Status = ? where App_id = 7",
                       {std::string(1, c.status)});
            db.execute("update App_Reload set Reload = ?", {std::string("false")});
        }
        find->query = "select city from t";
        doc.SetModifiedFlag(false);
        RecordedOutput pane;
        CompileViewState view;
        CompileApplication(doc, answers, pane, view);
        EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(pane.lines,
                  (std::vector<std::string>{"Compiling ... \r\n",
                                            "Application 'Weather' compiled successfully.\r\n"}));
        EXPECT_EQ(pane.shown, 1);
        EXPECT_EQ(view.appId, 7);
        EXPECT_EQ(doc.m_bStored, 0);
        EXPECT_EQ(Count("States", 7), 2);
        EXPECT_EQ(Count("State_Transition", 7), 2);
        EXPECT_EQ(Count("Stored_Columns", 7), 2);
        EXPECT_EQ(Compiled(7), "y");
        EXPECT_EQ(Reload("Reload"), c.signalled ? "true" : "false");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CompiledWriter,
                         ::testing::Values(std::string("Oracle"), std::string("SQL Server"),
                                           std::string("Access")),
                         document::testing::EngineTestName);

TEST(TransitionNumber, ReadsTheLeadingDecimalNumber) {
    const std::pair<const char*, std::int32_t> cases[] = {{"7", 7},
                                                          {"07", 7},
                                                          {"  -3", -3},
                                                          {"+12ab", 12},
                                                          {"abc", 0},
                                                          {"", 0},
                                                          {"99999999999", 2147483647}};
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(TransitionNumber(text), number) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace vpx::compiler
