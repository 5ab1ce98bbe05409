/*
 * Tests the node model the editor keeps beside the document. It covers lookups in the shared node
 * list by item, running ids and labels, successor lists, removal of the current item's node,
 * clearing on close, and reading texts and the initial state back from the controls. Most tests
 * make items through fixture gestures. Some rebuild the list directly with ClearDiagramNodeList
 * and AppendDiagramNode to set up orders and repeats that gestures would not produce.
 * DiagramNodeIndex is checked to answer exactly as the list's own lookups do.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "vpx/document/app_state.h"
#include "vpx/editor/diagram_node.h"

namespace vpx::editor::testing {
namespace {

using NodeModel = EditorTest;

// Ids run from 1 in placement order across both kinds. Labels are numbered per kind, so the second
// box is still Query_Box_1.
TEST_F(NodeModel, BoxesGetRunningIdsKindsAndLabels) {
    CStatewrightCntrItem* message = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* query = QueryBox({300, 100, 400, 160});
    ASSERT_NE(message, nullptr);
    ASSERT_NE(query, nullptr);
    ASSERT_EQ(DiagramNodeList().size(), 2u);
    const DiagramNode* first = FindDiagramNode(message);
    const DiagramNode* second = FindDiagramNode(query);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->stateId, 1);
    EXPECT_EQ(first->kind, "Message Box");
    EXPECT_EQ(first->label, "Message_Box_1");
    EXPECT_EQ(second->stateId, 2);
    EXPECT_EQ(second->kind, "Query Box");
    EXPECT_EQ(second->label, "Query_Box_1");
    // No node here holds a null item, so the lookup finds none.
    EXPECT_EQ(FindDiagramNode(nullptr), nullptr);
}

// Successor lists keep repeats; only the start box's node gains entries.
TEST_F(NodeModel, TwoLinksBetweenTheSameBoxesListTheEndBoxTwice) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = MessageBox({300, 250, 400, 310});
    AddSuccessorBox(a, b);
    AddSuccessorBox(a, b);
    const DiagramNode* node = FindDiagramNode(a);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->successorBoxes, (std::vector<CStatewrightCntrItem*>{b, b}));
    EXPECT_TRUE(FindDiagramNode(b)->successorBoxes.empty());
}

// RemoveDiagramNode acts on m_pCurrentItem. With none set it removes nothing and returns an empty
// list. Otherwise it takes the item's node out of the list and returns it to the caller.
TEST_F(NodeModel, RemovingWithoutCurrentItemRemovesNothingAndWithOneHandsItsNodeBack) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    MessageBox({300, 100, 400, 160});
    editor->m_pCurrentItem = nullptr;
    EXPECT_TRUE(editor->RemoveDiagramNode().empty());
    EXPECT_EQ(DiagramNodeList().size(), 2u);
    editor->m_pCurrentItem = a;
    DiagramNodes removed = editor->RemoveDiagramNode();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]->item, a) << "the caller gets the node, still whole";
    EXPECT_EQ(FindDiagramNode(a), nullptr);
    EXPECT_EQ(DiagramNodeList().size(), 1u);
}

// The tool is switched away from selection first, so the check shows closing sets it back.
TEST_F(NodeModel, ClosingTheOpenDocumentEmptiesTheListAndPutsTheToolBack) {
    MessageBox({100, 100, 200, 160});
    ASSERT_FALSE(DiagramNodeList().empty());
    editor->OnToolCommand(CmdDrawMessageBox);
    doc->OnCloseDocument();
    EXPECT_TRUE(DiagramNodeList().empty()) << "the next document starts from an empty model";
    EXPECT_EQ(Editor().currentTool, ToolSelection);
}

// CurrentDocument and AppOpenLock mark the first document as open, so the second is refused. Its
// close must leave the shared node list alone. Both globals are put back at the end of the test.
TEST_F(NodeModel, ARefusedSecondDocumentLeavesTheOpenDiagramAlone) {
    CStatewrightCntrItem* box = MessageBox({100, 100, 200, 160});
    ASSERT_NE(box, nullptr);
    document::CurrentDocument = doc.get();
    document::AppOpenLock = 1;
    {
        document::CStatewrightDoc second;
        // The second document has its own editor and view but shares the recording window.
        DiagramEditor secondEditor(second, window);
        TestView secondView(secondEditor);
        second.AddView(&secondView);
        // The path does not exist, and the open is expected to fail.
        EXPECT_FALSE(second.OnOpenDocument("/nonexistent/other.sdg"));
        second.OnCloseDocument();
        second.RemoveView(&secondView);
    }
    EXPECT_EQ(DiagramNodeList().size(), 1u);
    EXPECT_NE(FindDiagramNode(box), nullptr) << "the open diagram keeps its model";
    document::CurrentDocument = nullptr;
    document::AppOpenLock = 0;
}

// Each kind of control is filled through its own member or field before the refresh reads them
// back.
TEST_F(NodeModel, TextsAreReadFromEachKindOfControl) {
    CStatewrightCntrItem* message = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* query = QueryBox({300, 100, 400, 160});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 130});
    ASSERT_NE(link, nullptr);
    Press(*message, "SetMsgTextForDB", "Welcome to the bank");
    Set(*query, "query", "select balance from accounts");
    Set(*query, "navigation", "Reply 1 for more");
    Set(*query, "format", "%s");
    Set(*link, "value", "7");
    // The modified flag is cleared so that the refresh's own marking of the document can be seen.
    doc->SetModifiedFlag(false);
    editor->RefreshAllNodeTexts();
    EXPECT_EQ(FindDiagramNode(message)->text, "Welcome to the bank");
    EXPECT_EQ(FindDiagramNode(query)->GetQuery(), "select balance from accounts");
    EXPECT_EQ(FindDiagramNode(query)->navigationMessage, "Reply 1 for more");
    EXPECT_EQ(FindDiagramNode(query)->resultFormat, "%s");
    EXPECT_EQ(FindDiagramNode(link)->text, "7");
    EXPECT_TRUE(doc->IsModified()) << "a control with unsaved changes marks the document";
}

TEST_F(NodeModel, TheInitialStateIsTheFirstControlAnsweringTrueAndLinksNeverCount) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = QueryBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(editor->FindInitialStateNode(), nullptr);
    // Only b answers TRUE to the initial-state question.
    Press(*b, "SetInitialState", "TRUE");
    // The link is asked after a "TRUE" answer of a box left the result VARIANT holding "TRUE".
    ClearDiagramNodeList();
    for (CStatewrightCntrItem* item : {b, link}) {
        AppendDiagramNode(std::make_unique<DiagramNode>(item));
    }
    // The result variant is preset to "TRUE", the value a box's answer would leave behind. The
    // link must still not count, whatever the variant holds.
    editor->m_varResult.SetString("TRUE");
    EXPECT_EQ(editor->FindInitialStateNode()->item, b);
    // With b gone only the link remains, and no initial state is found.
    DiagramNodeList().erase(DiagramNodeList().begin());
    EXPECT_EQ(editor->FindInitialStateNode(), nullptr) << "a link has no initial-state answer";
    (void)a;
}

// A list in which one item has several nodes and one node has no item, as the list allows.
TEST_F(NodeModel, TheIndexAnswersAsTheListsOwnLookups) {
    // NewItem makes items without any node.
    CStatewrightCntrItem* a = &doc->NewItem();
    CStatewrightCntrItem* b = &doc->NewItem();
    CStatewrightCntrItem* c = &doc->NewItem();
    CStatewrightCntrItem* absent = &doc->NewItem();
    ClearDiagramNodeList();
    // The list holds a at indices 0, 2 and 5, b at 1, a null item at 3, and c at 4.
    for (CStatewrightCntrItem* item :
         {a, b, a, static_cast<CStatewrightCntrItem*>(nullptr), c, a}) {
        AppendDiagramNode(std::make_unique<DiagramNode>(item));
    }
    DiagramNodeIndex nodes;
    CStatewrightCntrItem* appended = &doc->NewItem();
    // The index is made after the list is built. Its Append goes into the list too, so the list
    // grows from 6 to 8 with b last.
    nodes.Append(std::make_unique<DiagramNode>(appended));
    nodes.Append(std::make_unique<DiagramNode>(b));
    ASSERT_EQ(DiagramNodeList().size(), 8u) << "Append adds to the list itself";
    EXPECT_EQ(DiagramNodeList().back()->item, b);
    for (CStatewrightCntrItem* item :
         {a, b, c, absent, appended, static_cast<CStatewrightCntrItem*>(nullptr)}) {
        // Find agrees with FindDiagramNode for every item, including an item with no node and the
        // null item.
        EXPECT_EQ(nodes.Find(item), FindDiagramNode(item));
    }
    EXPECT_EQ(nodes.Find(a), DiagramNodeList()[0].get()) << "the first node of the item";
    EXPECT_EQ(nodes.Find(absent), nullptr);

    // a→c adds c to all of a's nodes at 0, 2 and 5. b→a adds a to b's nodes at 1 and 7. absent→a
    // changes nothing, since absent has no node.
    nodes.AddSuccessorBox(a, c);
    nodes.AddSuccessorBox(b, a);
    nodes.AddSuccessorBox(absent, a);
    const std::vector<std::vector<CStatewrightCntrItem*>> expected{{c}, {a}, {c}, {},
                                                                   {},  {c}, {},  {a}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(DiagramNodeList()[i]->successorBoxes, expected[i]) << "node " << i;
    }
}

}  // namespace
}  // namespace vpx::editor::testing
