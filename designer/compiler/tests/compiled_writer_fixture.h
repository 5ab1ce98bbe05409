// Test support: the small diagram of the compiler's database tests, its compile as the designer
// runs it, and readers of every row a compile may touch.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config_rows.h"
#include "vpx/compiler/compile_checks.h"
#include "vpx/compiler/compiled_writer.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_node.h"

namespace vpx::compiler::testing {

using document::CStatewrightCntrItem;

// Scripted per-box answers, keyed by the box's item pointer. Keyword, Label and IsUniqueIdDefined
// read through operator[], so an unscripted box yields an empty string. IsTested holds unless the
// box is listed in `untested`.
class ScriptedAnswers : public BoxAnswers {
  public:
    std::string Keyword(CStatewrightCntrItem& box) override { return keywords[&box]; }
    IndexInfoList* IndexInfoListOf(CStatewrightCntrItem& box) override {
        auto found = lists.find(&box);
        // nullptr for a box given no list; otherwise the stored list itself, so the compile's
        // changes to it stay visible to the test.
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

// A compile pane that keeps the appended lines and counts how often it was shown. Close discards
// the lines.
class RecordedOutput : public CompileOutput {
  public:
    void Append(const std::string& line) override { lines.push_back(line); }
    void Show() override { ++shown; }
    void Close() override { lines.clear(); }
    std::vector<std::string> lines;
    int shown = 0;
};

// Menu (Message Box, initial state 0) --"1"--> Find (Query Box, state 1) --"2"--> Menu.
class CompiledWriter : public ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Application 7 starts uncompiled, so a compile that sets Compiled to "y" can be seen;
        // application 8 holds rows that must survive.
        AddApp({.id = 7, .name = "Weather", .keyword = "weather", .compiled = false});
        AddApp({.id = 8, .name = "Other", .keyword = "other"});
        document::CurrentAppName = "Weather";
        // The diagram list is global, so it is emptied before this test's boxes are added.
        editor::ClearDiagramNodeList();
        menu = Box(editor::MessageBoxKind, 0);
        menu->text = "1 forecast, 2 quit";
        find = Box(editor::QueryBoxKind, 1);
        find->query = "select city, temp from t where city = '^|^city^|^'";
        find->navigationMessage = "Reply 2 for the menu";
        find->resultFormat = "%1 is %2";
        Link(*menu, *find, "1");
        Link(*find, *menu, "2");
        // A keyword with a quote and SQL text; the writer test expects it stored verbatim as the
        // state's name.
        answers.keywords[menu->item] = "menu'); drop table States; --";
        answers.keywords[find->item] = "find";
        // Judging by the rows the writer test expects, CITY and WIND are stored as "cityname"
        // (sent) and "wind" (not sent) at indexes 0 and 2, and TEMP is skipped.
        answers.lists[find->item] = {{"CITY", "0", "CityName", 1, 1},
                                     {"TEMP", "1", "temp", 0, 0},
                                     {"WIND", "2", "Wind", 0, 1}};
    }
    void TearDown() override {
        // Nodes in the global list point at items of this fixture's `doc`, so they are cleared
        // before the fixture goes away.
        editor::ClearDiagramNodeList();
        ConfigRowsTest::TearDown();
    }

    // A box on a new item of `doc`, appended to the global list; the returned pointer is the
    // appended node.
    editor::DiagramNode* Box(const char* kind, int stateId) {
        auto node = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        node->kind = kind;
        node->stateId = stateId;
        return &editor::AppendDiagramNode(std::move(node));
    }
    // An arrow whose text is the input value. Only the source box records it as leaving; no
    // entering link is recorded on `to`.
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

    // Builds the transition list into the member, then writes it. Returns the writer's result, and
    // expects appId 7 whenever the result is non-zero.
    int Compile() {
        int appId = 0;
        BuildTransitionList(transitions);
        const int done = WriteCompiledApplication(doc, answers, transitions.get(), appId);
        EXPECT_TRUE(done == 0 || appId == 7) << appId;
        return done;
    }

    // The whole compile command, as the designer runs it; the pane's lines, the pane shown
    // `shown` times. The Query Box uses no session variable: the small diagram has no entering
    // links to check it by.
    std::vector<std::string> CompileCommand(int shown = 1) {
        // This replaces the query set in SetUp for the rest of the test.
        find->query = "select city from t";
        doc.SetModifiedFlag(false);
        RecordedOutput pane;
        CompileViewState view;
        CompileApplication(doc, answers, pane, view);
        EXPECT_EQ(pane.shown, shown);
        return pane.lines;
    }

    // Everything a compile may touch, of every application.
    std::vector<std::string> Snapshot() const {
        std::vector<std::string> all;
        for (const char* sql :
             {"select * from States order by App_id, State_ID",
              "select * from State_Transition order by App_id, Current_State_ID, User_Input",
              "select * from Stored_Columns order by App_Id, State_Id, Col_Index",
              "select App_id, App_name, App_Status, Compiled from SMS_Application order by App_id",
              "select * from App_Reload"}) {
            for (std::string& row : Rows(sql)) {
                all.push_back(std::string(sql).substr(14, 12) + ": " + row);
            }
        }
        return all;
    }

    // Sets application 7's status and writes `reload` into every App_Reload row.
    void SetStatusAndReload(char status, const char* reload) {
        odbc::Connection db = Connect();
        db.execute("update SMS_Application set App_Status = ? where App_id = 7",
                   {std::string(1, status)});
        db.execute("update App_Reload set Reload = ?", {std::string(reload)});
    }

    // Each row's columns are joined by '|', for example "0|1|1" for one transition row.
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
    // Filled by BuildTransitionList in Compile and held here for the fixture's lifetime.
    std::unique_ptr<TransitionCheckNode> transitions;
};

// The pane's closing line for a failed compile, ending in CR LF as every pane line does.
inline std::string FailedLine(const std::string& app = "Weather") {
    return "Error: Application '" + app +
           "' was not compiled; its previous compile stays in place.\r\n";
}
inline constexpr const char* DoneLine = "Application 'Weather' compiled successfully.\r\n";

}  // namespace vpx::compiler::testing
