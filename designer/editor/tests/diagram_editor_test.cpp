/*
 * Drives the diagram editor through the fixture's tool, press, move and release calls, then checks
 * the results. The tests check placed boxes and rerouted links, the undo history, the selection,
 * the menus, the state buttons and the repaint requests. Boxes and links are built with
 * MessageBox, QueryBox and DrawLink. The results are read back from editor fields, the document,
 * the RecordingWindow's records, or control answers fetched through Ask and Call. Several tests
 * are tables whose label is streamed into each failure. In
 * AReleaseAsksForTheRepaintOfWhatItChangedOnly the cases share one diagram and run in order.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>

#include "editor_fixture.h"
#include "vpx/document/app_state.h"

namespace vpx::editor::testing {
namespace {

using DiagramView = EditorTest;

// Sizes below 51 are widened around the drag's midpoint, as the expected boxes show. A press at
// 100 and release at 130 have midpoint 115, and the 70 width gives 115 ± 35, so 80..150. The
// height of 80 is already wide enough and stays 100..180. A click at (300, 200) gives ± 50 each
// way.
TEST_F(DiagramView, BoxPlacementWidensSmallDragsAroundThePress) {
    // drag holds the press as left/top and the release as right/bottom, since MessageBox presses
    // at the first corner and releases at the second.
    struct {
        LinkRect drag;
        ole::Rect box;
        const char* what;
    } const cases[] = {
        {{300, 200, 300, 200}, {250, 150, 350, 250}, "a click gives 100 x 100 centred on it"},
        {{100, 100, 130, 180}, {80, 100, 150, 180}, "a drag 30 wide gives 70, not 50"},
        {{130, 180, 100, 100}, {80, 100, 150, 180}, "up and left gives the mirrored box"},
        {{100, 100, 151, 151}, {100, 100, 151, 151}, "51 x 51 stays as dragged"},
        {{100, 100, 150, 150}, {100, 100, 150, 150}, "50 x 50 is widened by nothing"},
    };
    // Each case places a new box in the same document; earlier boxes stay.
    for (const auto& c : cases) {
        // MessageBox returns the editor's last created item.
        CStatewrightCntrItem* box = MessageBox(c.drag);
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ(box->m_rect, c.box) << c.what;
    }
}

TEST_F(DiagramView, EveryPlacementReturnsToTheSelectionToolAndRecordsAnUndo) {
    CStatewrightCntrItem* box = QueryBox({300, 200, 300, 200});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Editor().currentTool, ToolSelection);
    // pressed records each PressToolButton id, so its last entry shows the tool button the
    // placement switched to.
    ASSERT_FALSE(window.pressed.empty());
    EXPECT_EQ(window.pressed.back(), CmdSelectionTool);
    EXPECT_TRUE(doc->IsModified());
    // One placement gives exactly one Create record, pointing at the new box.
    ASSERT_EQ(editor->UndoHistory().size(), 1u);
    EXPECT_EQ(editor->UndoHistory()[0].action, UndoActionCreate);
    EXPECT_EQ(editor->UndoHistory()[0].item, box);
    EXPECT_TRUE(window.undoEnabled);
    // tips.back() is the text of the latest SetItemTip call, which the placement made for the box.
    EXPECT_EQ(window.tips.back(), "") << "a new box's tooltip is empty";
    // rfind with position 0 is a starts-with test: the control's call log must begin with
    // UpdateLabel and then SetDBInfo.
    EXPECT_EQ(Ask(*box, "Calls").rfind("UpdateLabel,SetDBInfo", 0), 0u) << Ask(*box, "Calls");

    // The next press selects: the tool is back to selection.
    EXPECT_EQ(editor->OnLButtonDown({300, 200}), box) << "a press on the box starts its drag";
    EXPECT_EQ(editor->m_pCurrentItem, box);
    EXPECT_TRUE(window.copyEnabled);
}

// The expected answers are the document's DSN, user and password set in EditorTest::SetUp.
TEST_F(DiagramView, AQueryBoxGetsTheDocumentsDataSourceLastParameterFirst) {
    CStatewrightCntrItem* box = QueryBox({300, 200, 300, 200});
    ASSERT_NE(box, nullptr);
    for (auto [field, value] :
         {std::pair{"dsn", "bankdsn"}, {"user", "teller"}, {"password", "pw"}}) {
        // Field takes the field name as its single argument; the answer is read from m_varResult.
        std::array<ole::Variant, 1> name{ole::Variant::String(field)};
        ASSERT_TRUE(editor->Call(*box, "Field", name));
        EXPECT_EQ(editor->m_varResult.Text(), value) << field;
    }
}

// The link is drawn from inside a to inside b, so a is its start box and b its end box.
TEST_F(DiagramView, MovingABoxReroutesItsLinksAndRecordsTheMove) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    // The link's first point before the move, compared below to show the route changed.
    const auto before = link->m_pSegmentList->Segments().front()->First();

    // This press starts a's drag, and its point is what the Move record keeps below.
    ASSERT_EQ(editor->OnLButtonDown({150, 130}), a);
    const ole::Rect moved{500, 100, 600, 160};
    editor->FinishBoxDrag(*a, moved);
    EXPECT_EQ(a->m_rect, moved);
    const auto& path = link->m_pSegmentList->Segments();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.front()->First(), before) << "the link follows its start box";
    // Its first point lies on the moved box's edge, its last on the end box's edge.
    const LinkPoint first = path.front()->First();
    // Bounds are inclusive: a point on the box's edge lies within them.
    EXPECT_TRUE(first.x >= 500 && first.x <= 600 && first.y >= 100 && first.y <= 160)
        << first.x << "," << first.y;
    const LinkPoint last = path.back()->Second();
    EXPECT_TRUE(last.x >= 300 && last.x <= 400 && last.y >= 250 && last.y <= 310)
        << last.x << "," << last.y;
    // The Move record keeps the box's rect before the move and the press point that began the
    // drag.
    const UndoRecord& record = editor->UndoHistory().back();
    EXPECT_EQ(record.action, UndoActionMove);
    EXPECT_EQ(record.oldRect, (ole::Rect{100, 100, 200, 160}));
    EXPECT_EQ(record.point, (LinkPoint{150, 130}));
    EXPECT_TRUE(doc->IsModified());
    // The link's control is told its new connector list.
    EXPECT_NE(Ask(*link, "Calls").find("UpdateConnectorList"), std::string::npos);
    (void)b;
}

// FinishBoxDrag with the box's own rect must add no undo record.
TEST_F(DiagramView, ADragThatEndsWhereItStartedIsNoMove) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    const std::size_t records = editor->UndoHistory().size();
    ASSERT_EQ(editor->OnLButtonDown({150, 130}), a);
    editor->FinishBoxDrag(*a, a->m_rect);
    EXPECT_EQ(editor->UndoHistory().size(), records);
}

// A release, and the end of a drag, asks its window for a repaint of the items it changed or
// made, each told by name, and otherwise of the selection drawn over the items: never for a
// repaint of a diagram changed anyhow, which looks at every item.
TEST_F(DiagramView, AReleaseAsksForTheRepaintOfWhatItChangedOnly) {
    // Box a, box b, box c, a link from a to b, and a self loop on b.
    MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* c = MessageBox({500, 100, 600, 160});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    CStatewrightCntrItem* loop = DrawLink({350, 280}, {350, 280}, true);
    ASSERT_TRUE(link != nullptr && loop != nullptr);
    // The middle segment of the a-to-b link; onLink is its midpoint at the segment's y1.
    const LinkSegment& middle = *link->m_pSegmentList->Segments()[1];
    const LinkPoint onLink{(middle.x1 + middle.x2) / 2, middle.y1};
    // The hit tests confirm onLink hits only the link and nothing hits no item, so the table's
    // gestures land where they are meant to.
    ASSERT_EQ(editor->HitTestItems(onLink, false), link);
    const LinkPoint nothing{700, 500};
    ASSERT_EQ(editor->HitTestItems(nothing, false), nullptr);
    using Items = std::set<const CStatewrightCntrItem*>;
    // The window is cleared after the tool command, so only what the press, move and release ask
    // for is counted.
    const auto click = [&](int tool, LinkPoint from, LinkPoint to) {
        editor->OnToolCommand(tool);
        window.Clear();
        editor->OnLButtonDown(from);
        editor->OnMouseMove(to);
        editor->OnLButtonUp(to);
    };
    // Called after the gesture, this gives the document's newest item, the one the gesture made.
    const auto made = [&] { return Items{doc->Items().back().get()}; };
    const struct {
        const char* label;
        std::function<void()> act;
        std::function<Items()> changed;
    } cases[] = {
        {"a click on nothing", [&] { click(CmdSelectionTool, nothing, nothing); }, {}},
        {"a click on a link", [&] { click(CmdSelectionTool, onLink, onLink); }, {}},
        {"a box placed",
         [&] {
             // A click with the Message Box tool places a box at an empty spot.
             click(CmdDrawMessageBox, {300, 450}, {300, 450});
         },
         made},
        {"a box placed by a drag",
         [&] {
             // A drag from (700, 250) to (780, 340) with the Query Box tool.
             click(CmdDrawQueryBox, {700, 250}, {780, 340});
         },
         made},
        {"a link made",
         [&] {
             // A link from inside c to inside a.
             click(CmdLinkStates, {550, 130}, {150, 130});
         },
         made},
        {"a self loop made",
         [&] {
             // A self loop pressed and released inside c.
             click(CmdSelfTransition, {550, 130}, {550, 130});
         },
         made},
        {"a link off the boxes",
         [&] {
             // Released where no box lies, so no link is made and nothing should be reported
             // changed.
             click(CmdLinkStates, {550, 130}, nothing);
         },
         {}},
        {"a box moved with its link and self loop",
         [&] {
             editor->OnToolCommand(CmdSelectionTool);
             // An ASSERT here returns only from this lambda; the failure is still recorded and the
             // loop's checks still run.
             ASSERT_EQ(editor->OnLButtonDown({350, 280}), b);
             // The clear comes after the press, so only FinishBoxDrag's requests are counted.
             window.Clear();
             // b is the link's end box and carries the self loop, so all three must be reported
             // changed.
             editor->FinishBoxDrag(*b, {320, 220, 420, 280});
         },
         [&] {
             // The comparison is between sets, so neither the order nor repeats of ItemChanged
             // calls are checked.
             return Items{b, link, loop};
         }},
        {"a box dragged back where it was",
         [&] {
             editor->OnToolCommand(CmdSelectionTool);
             ASSERT_EQ(editor->OnLButtonDown({550, 130}), c);
             window.Clear();
             // c's own rect means no move, so nothing is reported changed.
             editor->FinishBoxDrag(*c, c->m_rect);
         },
         {}},
        {"a segment dragged",
         [&] {
             window.Clear();
             // The link has been rerouted by b's move; the ASSERT checks its second segment is
             // still horizontal, since DragLinkSegment is given a new y.
             const LinkSegment& s = *link->m_pSegmentList->Segments()[1];
             ASSERT_TRUE(s.IsHorizontal());
             // Moves segment 1 down by 30.
             editor->DragLinkSegment(*link, 1, s.y1 + 30);
         },
         [&] { return Items{link}; }},
        {"a segment dragged where it lies",
         [&] {
             window.Clear();
             const LinkSegment& s = *link->m_pSegmentList->Segments()[1];
             // A drag to the segment's own y must report no change.
             editor->DragLinkSegment(*link, 1, s.y1);
         },
         {}},
    };
    // Cases run in table order on one shared diagram; later cases rely on what earlier ones moved
    // or made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.act();
        // invalidated counts Invalidate calls and redrawn counts FullRedraw calls, the
        // whole-diagram repaints that must never be asked for.
        EXPECT_EQ(window.invalidated + window.redrawn, 0) << "a repaint of anything";
        // Cases without a changed function expect no item reported.
        EXPECT_EQ(Items(window.changed.begin(), window.changed.end()),
                  c.changed ? c.changed() : Items{});
        // Each gesture must still ask for something: at least one selection invalidation or one
        // item change.
        EXPECT_GE(window.marked + static_cast<int>(window.changed.size()), 1)
            << "a repaint all the same";
    }
}

// Twelve clicks at (100·i, 0) make twelve Create records. The history keeps only the newest ten,
// so boxes[0] and boxes[1] are dropped and the front is boxes[2].
TEST_F(DiagramView, TheUndoHistoryKeepsTheNewestTenEntries) {
    std::vector<CStatewrightCntrItem*> boxes;
    for (int i = 0; i < 12; ++i) {
        boxes.push_back(MessageBox({100 * i, 0, 100 * i, 0}));
    }
    ASSERT_EQ(editor->UndoHistory().size(), 10u);
    EXPECT_EQ(editor->UndoHistory().front().item, boxes[2]);
    EXPECT_EQ(editor->UndoHistory().back().item, boxes[11]);
}

TEST_F(DiagramView, PressingBesideEveryItemClearsTheSelection) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    // A press and release inside a selects it.
    editor->OnLButtonDown({150, 130});
    editor->OnLButtonUp({150, 130});
    ASSERT_EQ(editor->m_pCurrentItem, a);
    // (600, 500) is outside a, and no other item exists.
    EXPECT_EQ(editor->OnLButtonDown({600, 500}), nullptr);
    EXPECT_EQ(editor->m_pCurrentItem, nullptr);
    EXPECT_EQ(Editor().trackedBox, nullptr);
    EXPECT_FALSE(window.copyEnabled);
}

TEST_F(DiagramView, StateButtonsFollowTheItemUnderTheMouse) {
    MessageBox({100, 100, 200, 160});
    // The Set Initial State button is shown only while the mouse is over a box and the selection
    // tool is active.
    editor->UpdateStateButtons({150, 130});
    EXPECT_TRUE(window.initialStateButton);
    editor->UpdateStateButtons({600, 500});
    EXPECT_FALSE(window.initialStateButton);
    editor->OnToolCommand(CmdDrawMessageBox);
    editor->UpdateStateButtons({150, 130});
    EXPECT_FALSE(window.initialStateButton) << "only the selection tool offers it";
}

// Placement gave a id 1 and b id 2. Making a initial gives a id 0. Making b initial then gives b
// id 0 and moves a to b's old id 2, so ids stay distinct.
TEST_F(DiagramView, SettingASecondInitialStateSwapsTheIds) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = QueryBox({300, 100, 400, 160});
    editor->m_pCurrentItem = a;
    editor->OnSetInitialState();
    EXPECT_EQ(FindDiagramNode(a)->stateId, 0);
    EXPECT_EQ(Ask(*a, "GetInitialState"), "TRUE");

    editor->m_pCurrentItem = b;
    editor->OnSetInitialState();
    EXPECT_EQ(FindDiagramNode(b)->stateId, 0);
    EXPECT_EQ(FindDiagramNode(a)->stateId, 2) << "the former initial state takes b's old id";
    EXPECT_EQ(Ask(*a, "GetInitialState"), "FALSE");
    EXPECT_EQ(Ask(*b, "GetInitialState"), "TRUE");
    EXPECT_TRUE(doc->IsModified());
}

// Each row gives the press, the release, which menu flag should be set, and the expected current
// item.
TEST_F(DiagramView, RightClicksChooseTheMenu) {
    CStatewrightCntrItem* query = QueryBox({100, 100, 200, 160});
    CStatewrightCntrItem* message = MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    // A row whose release is off the box sets no menu but still makes the pressed box current. A
    // row on the link, below box a, clears the current item.
    struct {
        LinkPoint down;
        LinkPoint up;
        int queryMenu;
        int messageMenu;
        CStatewrightCntrItem* current;
    } const cases[] = {
        {{150, 130}, {150, 130}, 1, 0, query},   {{350, 280}, {350, 280}, 0, 1, message},
        {{350, 280}, {700, 500}, 0, 0, message},  // released off the box
        {{150, 200}, {150, 200}, 0, 0, nullptr},  // on the link
        {{700, 500}, {700, 500}, 0, 0, nullptr},
    };
    // Each row presses and releases the right button, then reads both menu flags and the current
    // item.
    for (const auto& c : cases) {
        editor->OnRButtonDown(c.down);
        editor->OnRButtonUp(c.up);
        EXPECT_EQ(editor->m_bQueryBoxMenu, c.queryMenu) << c.down.x << "," << c.down.y;
        EXPECT_EQ(editor->m_bMessageBoxMenu, c.messageMenu) << c.down.x << "," << c.down.y;
        EXPECT_EQ(editor->m_pCurrentItem, c.current) << c.down.x << "," << c.down.y;
    }
}

TEST_F(DiagramView, DoubleClicksEditBoxesAndLinksOnlyWithTheSelectionTool) {
    CStatewrightCntrItem* query = QueryBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    // The app-wide anonymous mode is set before the double click so that the query box's control
    // is told it.
    document::CurrentAppAnonymousMode = 1;
    Set(*query, "query", "select 1");
    editor->OnLButtonDblClk({150, 130});
    // The call log must hold SetAnonymousMode, the primary verb and QueryForDB consecutively and
    // in that order.
    EXPECT_NE(Ask(*query, "Calls").find("SetAnonymousMode,verb 0,QueryForDB"), std::string::npos)
        << Ask(*query, "Calls");
    std::array<ole::Variant, 1> anonymous{ole::Variant::String("anonymous")};
    ASSERT_TRUE(editor->Call(*query, "Field", anonymous));
    EXPECT_EQ(editor->m_varResult.Text(), "TRUE");
    // The node's query is read back from the control after the edit.
    EXPECT_EQ(FindDiagramNode(query)->query, "select 1") << "its texts are read again";

    // (150, 200) lies on the link below box a; a double click there asks the window to edit its
    // transition value.
    editor->OnLButtonDblClk({150, 200});
    EXPECT_EQ(window.edited, link);

    window.edited = nullptr;
    // With a drawing tool active the same double click asks for nothing.
    editor->OnToolCommand(CmdDrawMessageBox);
    editor->OnLButtonDblClk({150, 200});
    EXPECT_EQ(window.edited, nullptr) << "a drawing tool makes a double click do nothing";
}

// CanTestQuery is false for a message box, and for a query box whose query is empty.
TEST_F(DiagramView, TestQueryIsOfferedAndRunOnlyForAQueryBoxWithAQuery) {
    CStatewrightCntrItem* query = QueryBox({100, 100, 200, 160});
    CStatewrightCntrItem* message = MessageBox({300, 100, 400, 160});
    editor->m_pCurrentItem = message;
    EXPECT_FALSE(editor->CanTestQuery());
    editor->m_pCurrentItem = query;
    EXPECT_FALSE(editor->CanTestQuery()) << "an empty query";
    // Run with an empty query; the absence of the run's marker in the call log shows nothing ran.
    editor->OnTestQuery();
    EXPECT_EQ(Ask(*query, "Calls").find("msg 123456789"), std::string::npos)
        << "nothing runs: " << Ask(*query, "Calls");
    Set(*query, "query", "select 2");
    EXPECT_TRUE(editor->CanTestQuery());
}

// After a query is set, OnTestQuery runs the control's primary verb with a message, which shows in
// the call log as the "verb 0 msg" entry.
TEST_F(DiagramView, TestQueryReRunsTheQueryWithItsMessage) {
    CStatewrightCntrItem* query = QueryBox({100, 100, 200, 160});
    Set(*query, "query", "select 2");
    editor->m_pCurrentItem = query;
    editor->OnTestQuery();
    EXPECT_NE(Ask(*query, "Calls").find("verb 0 msg 123456789"), std::string::npos)
        << Ask(*query, "Calls");
    EXPECT_EQ(FindDiagramNode(query)->GetQuery(), "select 2");
}

}  // namespace
}  // namespace vpx::editor::testing
