/*
 * Drives the diagram editor through its fixture to draw, route, hit-test, drag and undo links
 * between Message Boxes. Results are read back from the items, the diagram model, the undo
 * history, the shown messages and the link controls. Each test places boxes with MessageBox and
 * draws links with DrawLink, which answers null when no link is made. Paths are compared segment
 * by segment through Path. The fake link control records each member the editor calls on it, so a
 * test can check which members were called and in what order through Ask(link, "Calls"), and can
 * check the pointers the editor handed over through "Address".
 */
#include <gtest/gtest.h>

#include <array>

#include "editor_fixture.h"
#include "vpx/links/link_crossings.h"
#include "vpx/registry.h"
#include "vpx/shared/config_registry.h"

namespace vpx::editor::testing {
namespace {

using LinkEditing = EditorTest;

// Produces the same decimal text as the fake control's "Address" member, so the two can be
// compared as strings.
std::string AddressOf(const void* p) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(p));
}

// Holds only the end points. Comparisons ignore orientation and crossings, but the direction in
// which each segment is stored still counts.
struct Seg {
    int x1, y1, x2, y2;
};

// Copies the segments in list order, so an expected path also checks their order and direction.
std::vector<Seg> Path(const CStatewrightCntrItem& link) {
    std::vector<Seg> out;
    for (const auto& s : link.m_pSegmentList->Segments()) {
        out.push_back({s->x1, s->y1, s->x2, s->y2});
    }
    return out;
}

// Declared in the same namespace as Seg, so gtest finds this operator and PrintTo by
// argument-dependent lookup when comparing and printing paths.
bool operator==(const Seg& a, const Seg& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

void PrintTo(const Seg& s, std::ostream* os) {
    *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

TEST_F(LinkEditing, ANewLinkTakesTheDefaultRouteAndBindsItsControl) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    // The default route leaves the start box's bottom at its centre x 150 and runs down to 20
    // below the lower bottom (310 + 20 = 330). It then crosses to the end centre x 350 and rises
    // to that box's bottom at 310.
    EXPECT_EQ(Path(*link),
              (std::vector<Seg>{{150, 160, 150, 330}, {150, 330, 350, 330}, {350, 330, 350, 310}}));
    // The link's rectangle is the bounding box of the whole path.
    EXPECT_EQ(link->m_rect, (ole::Rect{150, 160, 350, 330}));
    EXPECT_EQ(link->m_nStartSide, 1);
    EXPECT_EQ(link->m_nEndSide, 1);
    EXPECT_EQ(link->m_pSegmentList->startSide, 1);
    EXPECT_EQ(link->m_pSegmentList->endSide, 1);
    EXPECT_EQ(link->m_ptStartCentre, (document::ItemPoint{150, 130}));
    EXPECT_EQ(link->m_ptEndCentre, (document::ItemPoint{350, 280}));
    // Creating the link calls exactly these four members, in this order, and no others.
    EXPECT_EQ(Ask(*link, "Calls"), "SetParent,AssignHeadBox,SetThis,UpdateConnectorList");
    std::array<ole::Variant, 1> name{ole::Variant::String("parent")};
    // The editor must hand over the two boxes, the link item itself and the very segment list that
    // the item owns, not a copy of it.
    for (auto [which, object] : {std::pair<const char*, const void*>{"parent", a},
                                 {"head", b},
                                 {"self", link},
                                 {"path", link->m_pSegmentList.get()}}) {
        name[0] = ole::Variant::String(which);
        ASSERT_TRUE(editor->Call(*link, "Address", name));
        EXPECT_EQ(editor->m_varResult.Text(), AddressOf(object)) << which;
    }
    // The boxes and the model are wired.
    EXPECT_EQ(a->m_leavingLinks, (std::vector<CStatewrightCntrItem*>{link}));
    EXPECT_EQ(b->m_enteringLinks, (std::vector<CStatewrightCntrItem*>{link}));
    EXPECT_EQ(a->m_successorBoxes, (std::vector<CStatewrightCntrItem*>{b}));
    EXPECT_EQ(b->m_predecessorBoxes, (std::vector<CStatewrightCntrItem*>{a}));
    EXPECT_EQ(a->m_bHasLeavingLink, 1);
    const DiagramNode* node = FindDiagramNode(link);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, "ArrowLink");
    EXPECT_EQ(node->stateId, 3);
    EXPECT_EQ(node->startBox, a);
    EXPECT_EQ(node->endBox, b);
    EXPECT_EQ(FindDiagramNode(a)->leavingLinks, (std::vector<CStatewrightCntrItem*>{link}));
    EXPECT_EQ(FindDiagramNode(a)->successorBoxes, (std::vector<CStatewrightCntrItem*>{b}));
    // Creation leaves an undo record for the link and returns the editor to the selection tool.
    EXPECT_EQ(editor->UndoHistory().back().item, link);
    EXPECT_EQ(Editor().currentTool, ToolSelection);
}

TEST_F(LinkEditing, CrossingsForAPaintGoToTheVerticalOfEachCrossingPair) {
    MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    MessageBox({220, 200, 280, 240});
    MessageBox({500, 400, 560, 440});
    // (150,160)-(150,330), (150,330)-(350,330), (350,330)-(350,310)
    CStatewrightCntrItem* first = DrawLink({150, 130}, {350, 280});
    // (250,240)-(250,460), (250,460)-(530,460), (530,460)-(530,440)
    CStatewrightCntrItem* second = DrawLink({250, 220}, {530, 420});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The second link's first segment runs down x = 250 from 240 to 460. It crosses the first
    // link's horizontal at y = 330, which spans x 150 to 350, at (250,330).
    const LinkSegment& down = *second->m_pSegmentList->Segments()[0];
    down.crossings->push_back({1, 1});  // left from an earlier paint
    // The stale {1,1} must be replaced rather than kept, so each paint rebuilds the list. Only the
    // vertical segment of each crossing pair receives the point.
    auto crossings = editor->FindCrossingsForPaint();
    EXPECT_EQ(*down.crossings, (CrossingList{{250, 330}}));
    EXPECT_EQ(down.hasCrossings, 1);
    // Finishing the paint's crossing set keeps the points that were found.
    crossings->Finish();
    EXPECT_EQ(*down.crossings, (CrossingList{{250, 330}}));
    for (const auto& s : first->m_pSegmentList->Segments()) {
        EXPECT_TRUE(s->crossings->empty());
    }
}

TEST_F(LinkEditing, LinksThatJoinNothingOrRepeatATransitionAreNotMade) {
    MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    ASSERT_NE(DrawLink({150, 130}, {350, 280}), nullptr);
    const std::size_t items = doc->Items().size();
    struct {
        LinkPoint from;
        LinkPoint to;
        bool selfLoop;
        const char* message;
        const char* what;
    } const cases[] = {
        {{600, 500}, {350, 280}, false, nullptr, "press off every box"},
        {{150, 130}, {600, 500}, false, nullptr, "release off every box"},
        {{150, 130}, {160, 140}, false, nullptr, "a plain link from a box to itself"},
        {{150, 130}, {350, 280}, false, TransitionExistsMessage, "a second link that way"},
        {{150, 230}, {350, 280}, false, nullptr, "a press on the link itself"},
    };
    for (const auto& c : cases) {
        const std::size_t shown = messages.shown().size();
        // Each refused draw must add no item, must show a message only for a repeated transition,
        // and must still return to the selection tool.
        EXPECT_EQ(DrawLink(c.from, c.to, c.selfLoop), nullptr) << c.what;
        EXPECT_EQ(doc->Items().size(), items) << c.what;
        if (c.message != nullptr) {
            ASSERT_EQ(messages.shown().size(), shown + 1) << c.what;
            EXPECT_EQ(messages.texts().back(), c.message);
            EXPECT_EQ(messages.shown().back().caption, "VPX Statewright");
        } else {
            EXPECT_EQ(messages.shown().size(), shown) << c.what;
        }
        EXPECT_EQ(Editor().currentTool, ToolSelection) << c.what;
    }
    // A link in the opposite direction counts as a different transition.
    EXPECT_NE(DrawLink({350, 280}, {150, 130}), nullptr) << "the other way is a new transition";
}

TEST_F(LinkEditing, ASelfLoopSitsOnTheBoxAndASecondOneIsRefused) {
    CStatewrightCntrItem* box = MessageBox({101, 100, 200, 160});
    CStatewrightCntrItem* loop = DrawLink({150, 130}, {150, 130}, true);
    ASSERT_NE(loop, nullptr);
    // The box spans x 101 to 200, so its centre is (101 + 200) / 2 = 150. The loop is 50 wide,
    // from 125 to 175, and 50 tall, from 50 up to the box top at 100.
    EXPECT_EQ(loop->m_rect, (ole::Rect{125, 50, 175, 100})) << "left = 150 - 25 for an odd width";
    EXPECT_EQ(loop->m_bSelfLoop, 1);
    EXPECT_EQ(loop->m_pStartBox, box);
    EXPECT_EQ(loop->m_pEndBox, box);
    EXPECT_TRUE(loop->m_pSegmentList->Empty());
    EXPECT_EQ(loop->m_nStartSide, 0);
    EXPECT_EQ(Ask(*loop, "Calls"), "") << "a self loop's control gets no calls when made";
    EXPECT_EQ(Editor().selfLoopMode, 1) << "the release keeps the self-loop mode";

    // A second self loop on the same box counts as a repeated transition and shows the same
    // message as a repeated link.
    EXPECT_EQ(DrawLink({150, 130}, {150, 130}, true), nullptr);
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(messages.texts().back(), TransitionExistsMessage);

    // "&Link States" afterwards draws normal links again.
    CStatewrightCntrItem* other = MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_bSelfLoop, 0);
    EXPECT_EQ(link->m_pEndBox, other);

    // Moving the box places its loop over it again.
    ASSERT_EQ(editor->OnLButtonDown({150, 130}), box);
    editor->FinishBoxDrag(*box, {300, 400, 400, 460});
    EXPECT_EQ(loop->m_rect, (ole::Rect{325, 350, 375, 400}));
}

TEST_F(LinkEditing, HitTestingAPointOffTheLinkChangesNoSelection) {
    MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    // With the selection cleared, a miss must leave it cleared.
    editor->m_pCurrentItem = nullptr;
    EXPECT_EQ(editor->HitTestLink({600, 100}, *link), nullptr);
    EXPECT_EQ(editor->m_pCurrentItem, nullptr);

    EXPECT_EQ(editor->HitTestLink({250, 330}, *link), link);
    EXPECT_EQ(editor->m_pCurrentItem, link) << "a hit selects the link";
    // The last 24 characters are exactly "HitInsideControl,SetThis" (16 + 1 + 7). A hit asks the
    // control and then hands it the item again.
    EXPECT_EQ(Ask(*link, "Calls").substr(Ask(*link, "Calls").size() - 24),
              "HitInsideControl,SetThis");
}

// A press asks the link controls near it whether they hold the point, not every link's: the
// answer is what it was, links first, then boxes, with the boxes' outside handles counted.
TEST_F(LinkEditing, APressAsksOnlyTheLinksNearIt) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* near = DrawLink({150, 130}, {350, 280});
    MessageBox({1100, 100, 1200, 160});
    MessageBox({1300, 250, 1400, 310});
    CStatewrightCntrItem* far = DrawLink({1150, 130}, {1350, 280});
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // Counts how many times "HitInsideControl" appears in the link's record. The difference across
    // one press is how often this press asked the near link.
    const auto hits = [&](CStatewrightCntrItem& link) {
        const std::string calls = Ask(link, "Calls");
        std::size_t n = 0;
        for (std::size_t at = calls.find("HitInsideControl"); at != std::string::npos;
             at = calls.find("HitInsideControl", at + 1)) {
            ++n;
        }
        return n;
    };
    const struct {
        LinkPoint p;
        CStatewrightCntrItem* expected;
        std::size_t nearAsked;
    } presses[] = {
        {{250, 330}, near, 1},  // on the near link's path below the boxes
        {{150, 150}, a, 1},     // near where the path leaves the box: asked, the box is hit
        {{204, 130}, a, 0},     // on the box's outside handle, away from the path
        {{350, 200}, nullptr, 0},
        {{1250, 330}, far, 0},
    };
    for (const auto& press : presses) {
        editor->m_pCurrentItem = nullptr;
        const std::size_t nearBefore = hits(*near);
        EXPECT_EQ(editor->HitTestItems(press.p, false), press.expected)
            << press.p.x << ", " << press.p.y;
        EXPECT_EQ(hits(*near) - nearBefore, press.nearAsked) << press.p.x << ", " << press.p.y;
    }
}

TEST_F(LinkEditing, ALinkControlWithoutAHitTestNeverCountsAsHit) {
    CStatewrightCntrItem* box = MessageBox({100, 100, 200, 160});
    // A Message Box has no "HitInsideControl"; a "TRUE" left in the result must not count.
    editor->m_varResult.SetString("TRUE");
    EXPECT_EQ(editor->HitTestLink({600, 500}, *box), nullptr);
}

TEST_F(LinkEditing, TheArrowTypeValueHoldsTheKindDrawnLast) {
    const auto read = [] {
        return registry::ReadValue(registry::Hive::LocalMachine, config::DesignerKey,
                                   ArrowTypeValue);
    };
    // "Self" is stored as REG_EXPAND_SZ, with the four letters and no terminating byte. "Normal"
    // stores a single zero byte.
    DiagramEditor::WriteArrowTypeSelf();
    auto value = read();
    ASSERT_TRUE(value.found());
    EXPECT_EQ(value->type, registry::REG_EXPAND_SZ);
    EXPECT_EQ(value->data, (std::vector<std::uint8_t>{'S', 'e', 'l', 'f'}));
    DiagramEditor::WriteArrowTypeNormal();
    value = read();
    ASSERT_TRUE(value.found());
    EXPECT_EQ(value->data, (std::vector<std::uint8_t>{0}));
}

TEST_F(LinkEditing, ANewLinkGoesAroundABoxThatRouteDWouldRunThrough) {
    struct Case {
        const char* label;
        LinkRect start;
        LinkRect end;
        std::vector<Seg> path;
        ole::Rect rect;
    };
    // Each pair of boxes far from the others; D would run through the end box (first) or the
    // start box (second) along the end box's centre x.
    const Case cases[] = {
        {"end box below",
         {100, 100, 200, 160},
         {110, 300, 210, 360},
         {{150, 160, 150, 230},
          {150, 230, 90, 230},
          {90, 380, 90, 230},
          {90, 380, 160, 380},
          {160, 380, 160, 360}},
         {90, 160, 160, 380}},
        {"end box above",
         {600, 300, 700, 360},
         {610, 100, 710, 160},
         {{650, 360, 650, 380},
          {650, 380, 580, 380},
          {580, 230, 580, 380},
          {580, 230, 660, 230},
          {660, 230, 660, 160}},
         {580, 160, 660, 380}},
    };
    for (const Case& c : cases) {
        MessageBox(c.start);
        MessageBox(c.end);
        CStatewrightCntrItem* link =
            DrawLink({c.start.left + 10, c.start.top + 10}, {c.end.left + 10, c.end.top + 10});
        ASSERT_NE(link, nullptr) << c.label;
        EXPECT_EQ(Path(*link), c.path) << c.label;
        EXPECT_EQ(link->m_rect, c.rect) << c.label << ": the rectangle holds the whole path";
        EXPECT_EQ(link->m_nStartSide, 1) << c.label;
        EXPECT_EQ(link->m_nEndSide, 1) << c.label;
    }
}

TEST_F(LinkEditing, ALinkMadeWhileAnUndoRunsAddsNoRecord) {
    MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    const std::size_t records = editor->UndoHistory().size();
    // While the flag is set, making a link must leave the undo history unchanged.
    editor->m_bUndoRunning = 1;
    ASSERT_NE(DrawLink({150, 130}, {350, 280}), nullptr);
    EXPECT_EQ(editor->UndoHistory().size(), records);
}

}  // namespace
}  // namespace vpx::editor::testing

namespace vpx::editor::testing {
namespace {

TEST_F(LinkEditing, DraggingTheMiddleSegmentAboveBothBoxesFlipsBothStubsAndUndoes) {
    MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    const auto before = Path(*link);
    // The horizontal segment (150, 330)-(350, 330) has its handle on its middle.
    EXPECT_EQ(editor->SegmentHandleAt(*link, {250, 330}), std::optional<std::size_t>(1));
    EXPECT_EQ(editor->SegmentHandleAt(*link, {250, 300}), std::nullopt);
    // Level 50 lies above both box tops (100 and 250), so both stubs must leave and enter through
    // the top sides.
    editor->DragLinkSegment(*link, 1, 50);
    const auto& path = link->m_pSegmentList->Segments();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(link->m_nStartSide, kSideTop) << "the first stub now leaves the start box's top";
    EXPECT_EQ(link->m_nEndSide, kSideTop) << "and the last enters the end box's top";
    for (const auto& s : path) {
        if (s->IsHorizontal()) {
            EXPECT_EQ(s->y1, 50);
        }
    }
    EXPECT_EQ(editor->UndoHistory().back().action, UndoActionMove);
    EXPECT_TRUE(doc->IsModified());

    // A single undo restores the path and the start side that the drag changed.
    editor->UndoLastAction();
    EXPECT_EQ(Path(*link), before);
    EXPECT_EQ(link->m_nStartSide, kSideBottom);
}

TEST_F(LinkEditing, ARefusedDragAddsNoUndoEntryAndLeavesTheDocumentUnmodified) {
    // Boxes that touch: the default route (320,394)-(320,480), (320,480)-(250,480),
    // (250,480)-(250,460). Its first segment dragged onto the x of the last would join nothing.
    MessageBox({270, 340, 370, 394});
    MessageBox({180, 400, 320, 460});
    CStatewrightCntrItem* link = DrawLink({300, 360}, {200, 430});
    ASSERT_NE(link, nullptr);
    const auto routed = Path(*link);
    ASSERT_EQ(routed.size(), 3u);
    // A real drag, which moves the horizontal from y 480 to 500 and pushes one undo entry.
    editor->DragLinkSegment(*link, 1, 500);
    const auto dragged = Path(*link);
    ASSERT_NE(dragged, routed) << "the level moved down";
    const std::size_t records = editor->UndoHistory().size();
    const ole::Rect rect = link->m_rect;
    doc->SetModifiedFlag(false);

    // Moving the first stub to x 250, where the last stub already runs, would join nothing, so the
    // editor refuses the drag.
    editor->DragLinkSegment(*link, 0, 250);
    EXPECT_EQ(Path(*link), dragged) << "the refused drag keeps the path";
    EXPECT_EQ(link->m_rect, rect);
    EXPECT_EQ(editor->UndoHistory().size(), records) << "and adds no undo entry";
    EXPECT_FALSE(doc->IsModified()) << "nor marks the document modified";

    editor->UndoLastAction();
    EXPECT_EQ(Path(*link), routed) << "undo takes back the drag before it";
}

TEST_F(LinkEditing, RefusedDragsDoNotPushRealDragsOutOfTheUndoHistory) {
    MessageBox({270, 340, 370, 394});
    MessageBox({180, 400, 320, 460});
    CStatewrightCntrItem* link = DrawLink({300, 360}, {200, 430});
    ASSERT_NE(link, nullptr);
    const auto routed = Path(*link);
    editor->DragLinkSegment(*link, 1, 500);
    // Ten refused drags in a row must not fill the history or push out the one real drag.
    for (int i = 0; i < 10; ++i) {
        editor->DragLinkSegment(*link, 0, 250);
    }
    editor->UndoLastAction();
    EXPECT_EQ(Path(*link), routed) << "the real drag is still the newest entry";
}

// A click on a segment's handle that moves the mouse only along the segment, or a drag brought
// back to where it started, ends as a drag of the segment to its own place: like a refused drag,
// it changes nothing, so it adds no undo entry, leaves the document unmodified and pushes no real
// drag out of the history.
TEST_F(LinkEditing, DragsThatLeaveThePathAsItWasAddNoUndoEntry) {
    struct Case {
        const char* label;
        std::optional<std::int32_t> draggedBefore;  // a real drag of the segment first, to here
        std::size_t segment;
    };
    // The default route (150,160)-(150,330), (150,330)-(350,330), (350,330)-(350,310).
    const Case cases[] = {
        {"horizontal, the mouse moved sideways", {}, 1},
        {"vertical first stub, the mouse moved along it", {}, 0},
        {"vertical last stub, the mouse moved along it", {}, 2},
        {"horizontal dragged down, then there and back", 400, 1},
    };
    // Every case moves its boxes 400 pixels below the last case's boxes, so one case's links never
    // meet another's.
    std::int32_t dy = 0;  // each case's boxes below the ones before
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MessageBox({100, 100 + dy, 200, 160 + dy});
        MessageBox({300, 250 + dy, 400, 310 + dy});
        CStatewrightCntrItem* link = DrawLink({150, 130 + dy}, {350, 280 + dy});
        ASSERT_NE(link, nullptr);
        const auto routed = Path(*link);
        if (c.draggedBefore) {
            editor->DragLinkSegment(*link, c.segment, *c.draggedBefore + dy);
            ASSERT_NE(Path(*link), routed);
        }
        const auto before = Path(*link);
        const std::size_t records = editor->UndoHistory().size();
        const std::int32_t newestAction = editor->UndoHistory().back().action;
        const ole::Rect rect = link->m_rect;
        const int startSide = link->m_nStartSide;
        const int endSide = link->m_nEndSide;
        doc->SetModifiedFlag(false);

        const auto& s = *link->m_pSegmentList->Segments()[c.segment];
        // A horizontal segment's own place is its y and a vertical segment's is its x, so this
        // drag would leave the segment where it is. For segment 0 that is x 150.
        const std::int32_t ownPlace = s.IsHorizontal() ? s.y2 : s.x1;
        for (int click = 0; click < 10; ++click) {
            editor->DragLinkSegment(*link, c.segment, ownPlace);
        }
        EXPECT_EQ(Path(*link), before) << "the path is as it was";
        EXPECT_EQ(link->m_rect, rect);
        EXPECT_EQ(link->m_nStartSide, startSide);
        EXPECT_EQ(link->m_nEndSide, endSide);
        EXPECT_EQ(editor->UndoHistory().size(), records) << "no undo entry";
        EXPECT_EQ(editor->UndoHistory().back().action, newestAction) << "the newest is the same";
        EXPECT_FALSE(doc->IsModified()) << "the document is not modified";

        const std::size_t items = doc->Items().size();
        editor->UndoLastAction();
        // Without an earlier real drag, the newest entry is still the link's creation, so undoing
        // it removes the link.
        if (c.draggedBefore) {
            EXPECT_EQ(Path(*link), routed) << "undo takes back the real drag before them";
        } else {
            EXPECT_EQ(doc->Items().size(), items - 1) << "undo takes back the link's creation";
        }
        dy += 400;
    }
}

TEST_F(LinkEditing, EverySegmentHandleIsTakenWhereItIsDrawn) {
    MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    const auto& segments = link->m_pSegmentList->Segments();
    ASSERT_GE(segments.size(), 3u);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // The 6-pixel square is drawn centred on the segment's middle.
        const LinkPoint mid{(segments[i]->x1 + segments[i]->x2) / 2,
                            (segments[i]->y1 + segments[i]->y2) / 2};
        // The square's right and bottom edges are exclusive, so its last drawn pixel is one short
        // of them. For segment 0, (150,160)-(150,330), the middle is (150,245) and the corners
        // tested are (147,242), (152,242), (147,247) and (152,247).
        const ole::Rect drawn{mid.x - 3, mid.y - 3, mid.x + 3, mid.y + 3};
        for (LinkPoint p : {LinkPoint{drawn.left, drawn.top}, LinkPoint{drawn.right - 1, drawn.top},
                            LinkPoint{drawn.left, drawn.bottom - 1},
                            LinkPoint{drawn.right - 1, drawn.bottom - 1}}) {
            EXPECT_EQ(editor->SegmentHandleAt(*link, p), std::optional<std::size_t>(i))
                << "segment " << i << " at " << p.x << ", " << p.y;
        }
    }
}

TEST_F(LinkEditing, TheRubberBandLeavesTheBoxDownwardAndGoesAroundIt) {
    MessageBox({100, 100, 200, 160});
    editor->OnToolCommand(CmdLinkStates);
    editor->OnLButtonDown({150, 130});
    // When the mouse is below and to the right, the band goes straight down to the mouse's y and
    // then across.
    EXPECT_EQ(editor->NewLinkBand({400, 300}),
              (std::vector<LinkPoint>{{150, 130}, {150, 300}, {400, 300}}));
    // With the mouse above the box, the band still leaves downward to 170 (10 below the bottom at
    // 160). It passes the right side at 210 (10 beyond 200), then climbs to y 20 and crosses to
    // the mouse.
    EXPECT_EQ(editor->NewLinkBand({400, 20}),
              (std::vector<LinkPoint>{{150, 130}, {150, 170}, {210, 170}, {210, 20}, {400, 20}}))
        << "a mouse above the box right of its centre: around the right side";
    // The release lands on the start box, where a plain link to itself is not made, and this ends
    // the press.
    editor->OnLButtonUp({150, 130});
}

}  // namespace
}  // namespace vpx::editor::testing
