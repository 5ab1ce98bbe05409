// The compile command's checks on small diagrams: the first failing check stops the compile with
// its own output lines or message box, before the configuration database is touched.
#include "vpx/compiler/compile_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "vpx/editor/diagram_node.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/document.h"
#include "vpx/ui/message.h"

namespace vpx::compiler {
namespace {

using document::CStatewrightCntrItem;

// Answers the checks' per-box questions. Every box has keyword "k" and no index info list, and its
// label is read from the item. A box counts as tested unless it is in `untested`, and it defines a
// session variable only when that name is the one stored for it in `stored`.
class Answers : public BoxAnswers {
  public:
    std::string Keyword(CStatewrightCntrItem&) override { return "k"; }
    IndexInfoList* IndexInfoListOf(CStatewrightCntrItem&) override { return nullptr; }
    std::string Label(CStatewrightCntrItem& box) override { return box.m_strLabel; }
    bool IsTested(CStatewrightCntrItem& box) override { return !untested.contains(&box); }
    bool IsUniqueIdDefined(CStatewrightCntrItem& box, const std::string& name) override {
        // A box absent from `stored` reads as the empty string, so it defines no non-empty name.
        return stored[&box] == name;
    }
    std::map<const CStatewrightCntrItem*, std::string> stored;
    std::set<const CStatewrightCntrItem*> untested;
};

// Records the compile pane: Append collects lines, Show counts how often the pane was shown, and
// Close discards the lines, so only what follows the last Close is compared.
class Output : public CompileOutput {
  public:
    void Append(const std::string& line) override { lines.push_back(line); }
    void Show() override { ++shown; }
    void Close() override { lines.clear(); }
    std::vector<std::string> lines;
    int shown = 0;
};

// A diagram under construction: "Menu" (Message Box, state 0) and "Find" (Query Box, state 1)
// joined both ways, every field filled; each case spoils it.
struct Diagram {
    // The document owns the items. The nodes live in the global diagram node list, and the
    // pointers below stay valid until that list is cleared.
    document::CStatewrightDoc doc;
    Answers answers;
    editor::DiagramNode* menu = nullptr;
    editor::DiagramNode* find = nullptr;
    editor::DiagramNode* toFind = nullptr;
    editor::DiagramNode* toMenu = nullptr;

    // Clearing first keeps nodes left by an earlier test out of this diagram; the destructor
    // clears the list again.
    Diagram() {
        editor::ClearDiagramNodeList();
        menu = Box(editor::MessageBoxKind, 0, "Menu");
        menu->text = "hello";
        find = Box(editor::QueryBoxKind, 1, "Find");
        find->query = "select 1";
        find->navigationMessage = "nav";
        find->resultFormat = "%1";
        toFind = Link(*menu, *find, "1");
        toMenu = Link(*find, *menu, "2");
        // Marked saved so the unsaved-document check passes unless a case sets the flag again.
        doc.SetModifiedFlag(false);
    }
    ~Diagram() { editor::ClearDiagramNodeList(); }

    // The label is set on both the node and the item, because Answers::Label reads the item's
    // m_strLabel.
    editor::DiagramNode* Box(const char* kind, int stateId, const std::string& label) {
        auto node = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        node->kind = kind;
        node->stateId = stateId;
        node->label = label;
        node->item->m_strLabel = label;
        return &editor::AppendDiagramNode(std::move(node));
    }
    // Records the link in both lists the checks read: leavingLinks of the start node and
    // m_enteringLinks of the end item.
    editor::DiagramNode* Link(editor::DiagramNode& from, editor::DiagramNode& to,
                              const std::string& value) {
        auto node = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        node->kind = editor::ArrowLinkKind;
        node->stateId = -1;
        node->text = value;
        node->startBox = from.item;
        node->endBox = to.item;
        from.leavingLinks.push_back(node->item);
        to.item->m_enteringLinks.push_back(node->item);
        return &editor::AppendDiagramNode(std::move(node));
    }
    // Clears both copies of the label, mirroring Box.
    void Unlabel(editor::DiagramNode& box) {
        box.label.clear();
        box.item->m_strLabel.clear();
    }
};

// One spoiled diagram and its expected report. It holds the lines appended after "Compiling ... ",
// the number of Show calls, and the message box texts in order. Checks that report only by message
// box have no lines and 0 shows.
struct Case {
    const char* name;
    std::function<void(Diagram&)> spoil;
    std::vector<std::string> lines;  // after "Compiling ... "
    int shown;                       // times the pane was shown
    std::vector<std::string> messages;
};

// Lets gtest name a failing parameter by its case name.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A function-local static, so the table is built once on first use.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"EmptyMessageBox",
         [](Diagram& d) { d.menu->text.clear(); },
         {"Error: Unable to compile. The Message Box labelled 'Menu' is empty.\r\n"},
         1,
         {}},
        {"UnlabelledEmptyQueryBox",
         [](Diagram& d) {
             // The query and navigation message are still set, yet with no result format the
             // unlabelled Query Box counts as empty.
             d.Unlabel(*d.find);
             d.find->resultFormat.clear();
         },
         {"Error: Unable to compile. An unlabelled Query Box is empty.\r\n"},
         1,
         {}},
        {"LinkWithoutValueBetweenLabelledBoxes",
         [](Diagram& d) { d.toFind->text.clear(); },
         {"Error: The link from Message Box labelled 'Menu' to Query Box labelled 'Find' has not "
          "been assigned a transition value.\r\n"},
         1,
         {}},
        {"LinkWithoutValueBetweenUnlabelledBoxes",
         [](Diagram& d) {
             // With both ends unlabelled, the report goes to a message box and the pane is never
             // shown.
             d.Unlabel(*d.menu);
             d.Unlabel(*d.find);
             d.toFind->text.clear();
         },
         {},
         0,
         {"Unable to compile. Found undefined transitions."}},
        {"LaterLinkWithLabelledEndWins",
         [](Diagram& d) {
             // The first blank link joins two unlabelled boxes, and the later one enters the
             // labelled Menu. The expected line names only Menu.
             d.Unlabel(*d.find);
             editor::DiagramNode* other = d.Box(editor::MessageBoxKind, 2, "");
             other->text = "x";
             d.Link(*other, *d.find, "");   // between two unlabelled boxes
             d.Link(*d.find, *d.menu, "");  // later, into the labelled Menu
         },
         {"Error: Unable to compile. The link(s) to Message Box labelled 'Menu' has not been "
          "assigned a transition value.\r\n"},
         1,
         {}},
        {"NoInitialState",
         [](Diagram& d) { d.menu->stateId = 2; },
         {},
         0,
         {"Unable to compile. No initial state found."}},
        {"UntestedQueryBox",
         [](Diagram& d) { d.answers.untested.insert(d.find->item); },
         {"Error: The Query Box labelled 'Find' has not been tested.\r\n"},
         1,
         {}},
        {"SameValueTwice",
         [](Diagram& d) { d.Link(*d.menu, *d.find, "1"); },
         {},
         0,
         {"The links emerging from Message Box labelled: Menu have duplicate transition "
          "values."}},
        {"Unsaved",
         [](Diagram& d) { d.doc.SetModifiedFlag(true); },
         {},
         0,
         {"Please save application before trying to compile it."}},
        {"EqualNumbers",
         [](Diagram& d) {
             // "01" and the existing "1" differ as text but not as numbers, and the expected
             // message differs from SameValueTwice's. The flag is cleared again so that the
             // unsaved-document check is not the one that fires.
             d.Link(*d.menu, *d.find, "01");
             d.doc.SetModifiedFlag(false);
         },
         {},
         0,
         {"Unable to compile application. Found a state(s) with duplicate transitions."}},
        {"SessionVariableFromMessageBox",
         [](Diagram& d) { d.find->query = "select x from t where c = '^|^city^|^'"; },
         {"Error: The Query Box labelled Find can not have a transition from a Message Box as it "
          "is using session variables.\r\n"},
         1,
         {}},
        {"SessionVariableWithoutEnteringLink",
         [](Diagram& d) {
             // The query uses session variable city between ^|^ markers, and no link enters Find.
             d.find->query = "select x from t where c = '^|^city^|^'";
             d.find->item->m_enteringLinks.clear();
         },
         {"Error: The session variable 'city' used in Query Box labelled 'Find' is not defined "
          "in all or some of the Query Boxes transitioning into 'Find'.\r\n"},
         1,
         {}},
    };
    return cases;
}

class CompileChecksTest : public ::testing::TestWithParam<Case> {
  protected:
    registry::testing::ScopedRegistryFolder registry;
    ui::ScriptedMessages messages;
};

TEST_P(CompileChecksTest, FirstFailingCheckStopsWithItsOwnReport) {
    Diagram d;
    GetParam().spoil(d);
    Output output;
    CompileViewState view;
    // The expectation below reads 55 staying unchanged as no check having reached the database.
    view.appId = 55;
    CompileApplication(d.doc, d.answers, output, view);
    std::vector<std::string> lines{"Compiling ... \r\n"};
    lines.insert(lines.end(), GetParam().lines.begin(), GetParam().lines.end());
    EXPECT_EQ(output.lines, lines);
    EXPECT_EQ(output.shown, GetParam().shown);
    EXPECT_EQ(messages.texts(), GetParam().messages);
    EXPECT_EQ(view.appId, 55) << "no check reaches the database";
    // UndefinedTransitionFlag is global; every case expects it at 0 after a stopped compile.
    EXPECT_EQ(UndefinedTransitionFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Diagrams, CompileChecksTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls CheckSessionVariables directly. With Ask the only box leading into Find, the result
// depends only on what Ask stores.
TEST(CompileChecks, SessionVariableStoredByTheQueryBoxLeadingInPasses) {
    registry::testing::ScopedRegistryFolder registry;
    ui::ScriptedMessages messages;
    Diagram d;
    editor::DiagramNode* ask = d.Box(editor::QueryBoxKind, 2, "Ask");
    // Removes Menu's link into Find, so Ask is the only box entering Find.
    d.find->item->m_enteringLinks.clear();
    d.Link(*ask, *d.find, "3");
    // The second marker pair encloses " not a name " with spaces. The first check still passes
    // with only city stored, so that pair adds no error.
    d.find->query = "select x from t where c = '^|^city^|^' and d = '^|^ not a name ^|^'";
    Output output;
    // Built before `stored` is filled; since IsUniqueIdDefined reads the map on each call,
    // changing it between calls changes the result.
    CompileChecks checks(d.doc, d.answers, output);
    d.answers.stored[ask->item] = "city";
    EXPECT_EQ(checks.CheckSessionVariables(*d.find->item), 1)
        << ::testing::PrintToString(output.lines);
    // "town" does not match city, so the check returns 0 and appends an error that names Ask.
    d.answers.stored[ask->item] = "town";
    EXPECT_EQ(checks.CheckSessionVariables(*d.find->item), 0);
    EXPECT_EQ(output.lines.back(),
              "Error: The session variable 'city' used in Query Box labelled 'Find' is not "
              "defined in Query Box labelled 'Ask'.\r\n");
}

TEST(CompileChecks, EmptyDocumentIsRefusedWithTwoLines) {
    registry::testing::ScopedRegistryFolder registry;
    ui::ScriptedMessages messages;
    // With no nodes the compile stops at once, with two lines and a single Show.
    editor::ClearDiagramNodeList();
    document::CStatewrightDoc doc;
    Answers answers;
    Output output;
    CompileViewState view;
    CompileApplication(doc, answers, output, view);
    EXPECT_EQ(output.lines,
              (std::vector<std::string>{"Compiling ... \r\n",
                                        "Error: Cannot compile an empty application.\r\n"}));
    EXPECT_EQ(output.shown, 1);
}

}  // namespace
}  // namespace vpx::compiler
