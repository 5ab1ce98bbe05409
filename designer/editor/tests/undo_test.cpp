/*
 * Tests the editor's undo history through the fixture's document, editor and window. Each test
 * places boxes and links, then changes, moves or deletes them. It then calls UndoLastAction and
 * compares document items, diagram nodes, link endpoints and segment paths with what they held
 * before. Restored items are looked up afresh, through the document or a box's leaving links,
 * instead of through the pointer that was deleted.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace vpx::editor::testing {
namespace {

using Undo = EditorTest;

// Copies each segment's two end points in list order, so two paths compare equal only when every
// segment matches in the same order; tests take one before a change and compare it after the undo.
std::vector<std::pair<LinkPoint, LinkPoint>> PathOf(const CStatewrightCntrItem& link) {
    std::vector<std::pair<LinkPoint, LinkPoint>> path;
    for (const auto& s : link.m_pSegmentList->Segments()) {
        path.emplace_back(s->First(), s->Second());
    }
    return path;
}

// The second undo runs with an empty history after undoEnabled was forced back to true, so it
// checks that a call with nothing to undo clears the flag again, not only the call that pops the
// last record.
TEST_F(Undo, UndoingAPlacementRemovesTheBoxAndAnEmptyHistoryDisablesUndo) {
    MessageBox({100, 100, 200, 160});
    ASSERT_EQ(doc->Items().size(), 1u);
    editor->UndoLastAction();
    EXPECT_TRUE(doc->Items().empty());
    EXPECT_TRUE(DiagramNodeList().empty());
    EXPECT_FALSE(window.undoEnabled) << "the history is empty now";
    window.undoEnabled = true;
    editor->UndoLastAction();
    EXPECT_FALSE(window.undoEnabled);
}

// Each box gets its own x (0, 100, ..., 1000). After eleven undos exactly one item remains and it
// is the first one placed, so only ten placements are kept and the eleventh undo removes nothing.
TEST_F(Undo, ElevenPlacementsAndElevenUndosRemoveOnlyTheLastTen) {
    for (int i = 0; i < 11; ++i) {
        MessageBox({100 * i, 0, 100 * i, 0});
    }
    CStatewrightCntrItem* first = doc->Items().front().get();
    for (int i = 0; i < 11; ++i) {
        editor->UndoLastAction();
    }
    ASSERT_EQ(doc->Items().size(), 1u);
    EXPECT_EQ(doc->Items().front().get(), first);
}

// The label stays Message_Box_1 while the message box counter reaches 2, so the label comes from
// the deleted record even though restoring took a new counter value; the tip and the diagram node
// text are restored as well.
TEST_F(Undo, ADeletedMessageBoxComesBackWithItsTexts) {
    CStatewrightCntrItem* box = MessageBox({100, 100, 200, 160});
    Press(*box, "SetComment", "Greets the caller");
    Press(*box, "SetMsgTextForDB", "Welcome");
    Press(*box, "UpdateKeyword", "hello");
    editor->m_pCurrentItem = box;
    editor->DeleteSelection();
    ASSERT_TRUE(doc->Items().empty());
    EXPECT_TRUE(DiagramNodeList().empty());
    EXPECT_EQ(editor->UndoHistory().back().action, UndoActionDelete);

    editor->UndoLastAction();
    ASSERT_EQ(doc->Items().size(), 1u);
    CStatewrightCntrItem* back = doc->Items().front().get();
    EXPECT_EQ(back->m_rect, (ole::Rect{100, 100, 200, 160}));
    EXPECT_EQ(Ask(*back, "Label"), "Message_Box_1");
    EXPECT_EQ(Ask(*back, "GetComment"), "Greets the caller");
    EXPECT_EQ(Ask(*back, "Keyword"), "hello");
    EXPECT_EQ(Ask(*back, "MessageTextForDB"), "Welcome");
    EXPECT_EQ(window.tips.back(), "Greets the caller");
    ASSERT_NE(FindDiagramNode(back), nullptr);
    EXPECT_EQ(FindDiagramNode(back)->text, "Welcome");
    EXPECT_EQ(doc->m_nMessageBoxCount, 2) << "the new box took the next counter value";
    // The box's placement record now names the new box: one more undo removes it.
    editor->UndoLastAction();
    EXPECT_TRUE(doc->Items().empty());
}

// Dragging box a after linking changes the link's path, so the undo must restore the stored path
// and rect rather than a freshly routed one; the deletion must also unhook a's leaving links and
// successors and b's predecessors.
TEST_F(Undo, ADeletedLinkComesBackWithItsValueAndPath) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    Set(*link, "value", "4");
    ASSERT_EQ(editor->OnLButtonDown({150, 130}), a);
    editor->FinishBoxDrag(*a, {100, 400, 200, 460});
    const auto path = PathOf(*link);
    const ole::Rect rect = link->m_rect;

    editor->m_pCurrentItem = link;
    editor->DeleteSelection();
    EXPECT_TRUE(a->m_leavingLinks.empty());
    EXPECT_TRUE(a->m_successorBoxes.empty());
    EXPECT_TRUE(b->m_predecessorBoxes.empty());
    EXPECT_TRUE(FindDiagramNode(a)->successorBoxes.empty());

    editor->UndoLastAction();
    ASSERT_EQ(a->m_leavingLinks.size(), 1u);
    CStatewrightCntrItem* back = a->m_leavingLinks.front();
    EXPECT_EQ(back->m_pEndBox, b);
    EXPECT_EQ(PathOf(*back), path);
    EXPECT_EQ(back->m_rect, rect);
    EXPECT_EQ(Ask(*back, "TransitionValue"), "4");
    EXPECT_EQ(FindDiagramNode(back)->text, "4");
}

// The second link runs from (150,30) to (150,430) across a's centre (150,230), so a hit test there
// finds it; the undo must still rebuild the deleted link between a and b and empty its stored
// route.
TEST_F(Undo, ADeletedLinkComesBackBetweenItsOwnBoxesAlsoUnderAnotherLink) {
    CStatewrightCntrItem* a = MessageBox({100, 200, 200, 260});
    CStatewrightCntrItem* b = MessageBox({400, 200, 500, 260});
    CStatewrightCntrItem* link = DrawLink({150, 230}, {450, 230});
    ASSERT_NE(link, nullptr);
    const auto path = PathOf(*link);
    MessageBox({100, 0, 200, 60});
    MessageBox({100, 400, 200, 460});
    CStatewrightCntrItem* over = DrawLink({150, 30}, {150, 430});
    ASSERT_NE(over, nullptr);
    ASSERT_EQ(editor->HitTestItems({150, 230}, false), over)
        << "the other link lies over the start box's centre";

    editor->m_pCurrentItem = link;
    editor->DeleteSelection();
    editor->UndoLastAction();
    ASSERT_EQ(a->m_leavingLinks.size(), 1u) << "the link is made again";
    CStatewrightCntrItem* back = a->m_leavingLinks.front();
    EXPECT_EQ(back->m_pEndBox, b);
    EXPECT_EQ(PathOf(*back), path);
    EXPECT_TRUE(editor->Undo().deletedRoutes.empty()) << "its stored path went with it";
    // The streamed text is evaluated only when the check fails, that is when texts is not empty,
    // so front() is never read from an empty list.
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
}

// Three line-down scrolls move the view after the drag; the undo must scroll back to 0, restore
// a's rect, the link's path and its start side 1, and consume the move record.
TEST_F(Undo, AMoveOfALinkedBoxIsUndoneWithItsLinksPathsAlsoAfterScrolling) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    const auto path = PathOf(*link);
    ASSERT_EQ(editor->OnLButtonDown({150, 130}), a);
    editor->FinishBoxDrag(*a, {500, 100, 600, 160});
    ASSERT_NE(PathOf(*link), path);
    for (int i = 0; i < 3; ++i) {
        editor->OnScroll(ScrollAxis::Vertical, ScrollCode::LineDown);
    }

    editor->UndoLastAction();
    EXPECT_EQ(editor->m_nScrollPosV, 0) << "the undo scrolls back to where the move happened";
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 100, 200, 160}));
    EXPECT_EQ(PathOf(*link), path);
    EXPECT_EQ(link->m_nStartSide, 1);
    EXPECT_TRUE(editor->Undo().moves.empty());
}

TEST_F(Undo, BoxesWithTransitionsAreNotDeleted) {
    CStatewrightCntrItem* box = MessageBox({100, 100, 200, 160});
    // The link starts and ends inside box, so box has a transition and its deletion must be
    // refused.
    ASSERT_NE(DrawLink({150, 130}, {150, 130}, true), nullptr);
    CStatewrightCntrItem* lonely = MessageBox({400, 100, 500, 160});
    const std::size_t items = doc->Items().size();
    // Clearing the flag first shows that the refused deletion itself marks the document modified.
    doc->SetModifiedFlag(false);
    editor->m_pCurrentItem = box;
    editor->DeleteSelection();
    EXPECT_EQ(doc->Items().size(), items);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "Cannot delete as a transition exists to/from this state.\nPlease delete "
              "transition first.");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Editor().currentTool, ToolSelection);
    EXPECT_EQ(Editor().selfLoopMode, 0);

    // Deleting a box without transitions succeeds and must also clear the current and last-created
    // pointers, which both could have named it.
    editor->m_pCurrentItem = lonely;
    editor->DeleteSelection();
    EXPECT_EQ(doc->Items().size(), items - 1);
    EXPECT_EQ(editor->m_pCurrentItem, nullptr);
    EXPECT_EQ(editor->m_pLastCreatedItem, nullptr) << "no pointer is left to the deleted box";
}

}  // namespace
}  // namespace vpx::editor::testing
