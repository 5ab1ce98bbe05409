/*
 * Checks how the editor's scroll steps move a diagram: line and page steps, thumb tracks, keys,
 * auto-scroll while dragging, and restored positions. A position change of 100 moves items by one
 * pixel: a line is 500 (5 pixels) and a page is 2500 (25 pixels). Boxes and self loops move by
 * their rectangles; link segments move with their end points, trackers and crossing points, while
 * a link's own rectangle stays put. The tests also count the repaints a step asks of the window
 * and cover bounds, thumb-track rounding, and storing at unscrolled coordinates. They also cover
 * undo after auto-scroll and the scroll-bar path, where the window shows an offset at once and
 * SettleScroll later moves the items.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor_fixture.h"
#include "vpx/document/app_state.h"
#include "vpx/ole/storage.h"

namespace vpx::editor::testing {
namespace {

class Scrolling : public EditorTest {
  protected:
    // Every test starts with two boxes and a link between their centres; the link's rectangle is
    // kept to show that scrolling never moves it.
    void SetUp() override {
        EditorTest::SetUp();
        a = MessageBox({100, 100, 200, 160});
        b = MessageBox({300, 250, 400, 310});
        link = DrawLink({150, 130}, {350, 280});
        ASSERT_NE(link, nullptr);
        linkRect = link->m_rect;
    }
    // The first segment's start point is used to follow the link's path as the view moves.
    LinkPoint FirstPoint() const { return link->m_pSegmentList->Segments().front()->First(); }

    CStatewrightCntrItem* a = nullptr;
    CStatewrightCntrItem* b = nullptr;
    CStatewrightCntrItem* link = nullptr;
    ole::Rect linkRect;
};

TEST_F(Scrolling, LinesMoveTheItemsAndHomeMovesThemBack) {
    for (int i = 0; i < 3; ++i) {
        editor->OnScroll(ScrollAxis::Vertical, ScrollCode::LineDown);
    }
    // Three line steps of 500 give 1500, which moves items 15 pixels up.
    EXPECT_EQ(editor->m_nScrollPosV, 1500);
    EXPECT_EQ(window.barV, 1500);
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 85, 200, 145}));
    EXPECT_EQ(FirstPoint(), (LinkPoint{150, 145})) << "link segments move with the boxes";
    // The first segment runs down from a's bottom to 20 below b, and its tracker moves with it:
    // 160 − 15 = 145 and 330 − 15 = 315.
    EXPECT_EQ(link->m_pSegmentList->Segments().front()->tracker.rect,
              (LinkRect{150, 145, 150, 315}))
        << "and their trackers";
    EXPECT_EQ(link->m_rect, linkRect) << "a link's own rectangle stays";

    editor->OnScroll(ScrollAxis::Horizontal, ScrollCode::PageDown);
    // A page step of 2500 moves boxes 25 pixels left.
    EXPECT_EQ(editor->m_nScrollPosH, 2500);
    EXPECT_EQ(a->m_rect, (ole::Rect{75, 85, 175, 145}));

    // Key code 36 returns both positions to 0 and every item to where it started.
    EXPECT_TRUE(editor->OnScrollKey(36));  // Home
    EXPECT_EQ(editor->m_nScrollPosV, 0);
    EXPECT_EQ(editor->m_nScrollPosH, 0);
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 100, 200, 160}));
    EXPECT_EQ(FirstPoint(), (LinkPoint{150, 160}));
}

// A line or page step or a thumb track moves every box but asks for the whole window once,
// however many boxes there are, as a move of the whole diagram by the step, and has it painted
// at once; a step that the bound stops moves nothing and asks for nothing.
TEST_F(Scrolling, AStepAsksForOneRepaintWhateverTheNumberOfBoxes) {
    for (int i = 0; i < 6; ++i) {
        MessageBox({500 + 120 * i, 100, 600 + 120 * i, 160});
    }
    // Six more boxes and a self loop are added, and the repaint count must not grow with them.
    ASSERT_NE(DrawLink({550, 130}, {670, 130}, true), nullptr) << "a self loop moves as well";
    // The horizontal page up at 500 is less than a page, so it is ignored. A thumb track from 3000
    // to 1000 moves 20 down. A track from 1000 to 3730 is 2730, rounded to 3000, so it moves 30
    // up. The horizontal track to 500 is where the bar already is.
    const struct {
        ScrollAxis axis;
        ScrollCode code;
        std::int32_t track;  // where a thumb track takes the bar
        std::vector<LinkPoint> moves;
        int updated;
    } steps[] = {{ScrollAxis::Vertical, ScrollCode::LineDown, 0, {{0, -5}}, 1},
                 {ScrollAxis::Vertical, ScrollCode::PageDown, 0, {{0, -25}}, 1},
                 {ScrollAxis::Horizontal, ScrollCode::LineDown, 0, {{-5, 0}}, 1},
                 {ScrollAxis::Horizontal, ScrollCode::PageUp, 0, {}, 0},
                 {ScrollAxis::Vertical, ScrollCode::ThumbTrack, 1000, {{0, 20}}, 1},
                 {ScrollAxis::Vertical, ScrollCode::ThumbTrack, 3730, {{0, -30}}, 1},
                 {ScrollAxis::Horizontal, ScrollCode::ThumbTrack, 500, {}, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.code));
        window.Clear();
        editor->OnScroll(step.axis, step.code, step.track);
        EXPECT_EQ(window.moves, step.moves);
        // A step asks for neither an invalidation nor a redraw, only for the single update.
        EXPECT_EQ(window.invalidated, 0);
        EXPECT_EQ(window.updated, step.updated);
        EXPECT_EQ(window.redrawn, 0);
    }
    // The net move is −5 horizontally and −5 − 25 + 20 − 30 = −40 vertically.
    EXPECT_EQ(a->m_rect, (ole::Rect{95, 60, 195, 120})) << "every box moved";
}

// A thumb track moves the crossing points with the paths, as a step does, so that what the
// window kept of them stands: they lie where a look for them again would find them.
TEST_F(Scrolling, AThumbTrackMovesTheCrossingsWithThePaths) {
    CStatewrightCntrItem* s = MessageBox({210, 180, 290, 230});
    MessageBox({450, 350, 550, 410});
    // Down from s past the first link's level, to the box below and right.
    ASSERT_NE(DrawLink({250, 205}, {500, 380}), nullptr);
    const auto crossings = [&] {
        std::vector<LinkPoint> points;
        for (const auto& item : doc->Items()) {
            for (const auto& segment : item->m_pSegmentList->Segments()) {
                points.insert(points.end(), segment->crossings->begin(), segment->crossings->end());
            }
        }
        return points;
    };
    // Crossings are computed and waited for before they are read.
    editor->FindCrossingsForPaint()->Finish();
    const std::vector<LinkPoint> before = crossings();
    ASSERT_EQ(before.size(), 1u) << "the links cross once";
    // Tracks round to whole lines of 500, away from zero: 1270 becomes 1500 and 730 becomes 1000.
    editor->OnScroll(ScrollAxis::Vertical, ScrollCode::ThumbTrack, 1270);
    editor->OnScroll(ScrollAxis::Horizontal, ScrollCode::ThumbTrack, 730);
    ASSERT_EQ(s->m_rect, (ole::Rect{200, 165, 280, 215})) << "15 up, 10 left";
    const std::vector<LinkPoint> after = crossings();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front(), (LinkPoint{before.front().x - 10, before.front().y - 15}));
}

// Every item of a large diagram, whose move is shared among threads, moves by each step once:
// boxes and self loops, each segment's end points, tracker and crossing points; a link's own
// rectangle stays.
TEST_F(Scrolling, EveryItemOfALargeDiagramMovesOncePerStep) {
    // 30 × 70 gives 2100 boxes and 29 × 69 gives 2001 links, which with a self loop clears the
    // item count the assert below requires.
    constexpr int Columns = 30;
    constexpr int Rows = 70;
    std::vector<CStatewrightCntrItem*> boxes;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const std::int32_t x = 600 + 70 * column;
            const std::int32_t y = 400 + 60 * row;
            boxes.push_back(MessageBox({x, y, x + 40, y + 30}));
        }
    }
    // Each box to the one below and right: the routes cross their neighbours'.
    for (int row = 0; row + 1 < Rows; ++row) {
        for (int column = 0; column + 1 < Columns; ++column) {
            const ole::Rect& from = boxes[row * Columns + column]->m_rect;
            const ole::Rect& to = boxes[(row + 1) * Columns + column + 1]->m_rect;
            ASSERT_NE(DrawLink({from.left + 20, from.top + 15}, {to.left + 20, to.top + 15}),
                      nullptr);
        }
    }
    ASSERT_NE(DrawLink({620, 415}, {620, 415}, true), nullptr);
    ASSERT_GT(doc->Items().size(), 2 * 2048u) << "large enough to be shared";
    editor->FindCrossingsForPaint()->Finish();

    // Every coordinate that a step moves, in document order, and every one that it keeps.
    const auto moved = [&] {
        std::vector<std::int32_t> xs;
        std::vector<std::int32_t> ys;
        const auto add = [&](std::int32_t x, std::int32_t y) {
            xs.push_back(x);
            ys.push_back(y);
        };
        for (const auto& item : doc->Items()) {
            if (item->IsBox() || item->m_bSelfLoop != 0) {
                add(item->m_rect.left, item->m_rect.top);
                add(item->m_rect.right, item->m_rect.bottom);
                continue;
            }
            for (const auto& segment : item->m_pSegmentList->Segments()) {
                add(segment->x1, segment->y1);
                add(segment->x2, segment->y2);
                add(segment->tracker.rect.left, segment->tracker.rect.top);
                add(segment->tracker.rect.right, segment->tracker.rect.bottom);
                for (const LinkPoint& crossing : *segment->crossings) {
                    add(crossing.x, crossing.y);
                }
            }
        }
        return std::pair{xs, ys};
    };
    const auto kept = [&] {
        std::vector<ole::Rect> rects;
        for (const auto& item : doc->Items()) {
            if (!item->IsBox() && item->m_bSelfLoop == 0) {
                rects.push_back(item->m_rect);
            }
        }
        return rects;
    };
    const auto shifted = [](std::vector<std::int32_t> v, std::int32_t by) {
        for (std::int32_t& c : v) {
            c += by;
        }
        return v;
    };
    const auto [xs, ys] = moved();
    const std::vector<ole::Rect> links = kept();
    const std::size_t crossingPoints = xs.size();
    // The bound is twice the points that boxes plus one four-point segment per link would give, so
    // paths of several segments and many crossings must be present.
    ASSERT_GT(crossingPoints, 2 * (2 * boxes.size() + 4 * links.size())) << "crossings found";

    // Each "by" is the total shift since the start. The track from 500 to 3000 adds 25 more, the
    // page up from 2500 returns x to 0, and the track to 0 brings y back, so every round begins
    // where the last one did.
    struct Step {
        ScrollAxis axis;
        ScrollCode code;
        std::int32_t track;
        LinkPoint by;  // from the start
    } const steps[] = {
        {ScrollAxis::Vertical, ScrollCode::LineDown, 0, {0, -5}},
        {ScrollAxis::Horizontal, ScrollCode::PageDown, 0, {-25, -5}},
        {ScrollAxis::Vertical, ScrollCode::ThumbTrack, 3000, {-25, -30}},
        {ScrollAxis::Vertical, ScrollCode::LineUp, 0, {-25, -25}},
        {ScrollAxis::Horizontal, ScrollCode::PageUp, 0, {0, -25}},
        {ScrollAxis::Vertical, ScrollCode::ThumbTrack, 0, {0, 0}},
    };
    for (int round = 0; round < 5; ++round) {
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", code "
                                              << static_cast<int>(step.code));
            editor->OnScroll(step.axis, step.code, step.track);
            const auto [nowX, nowY] = moved();
            ASSERT_EQ(nowX, shifted(xs, step.by.x));
            ASSERT_EQ(nowY, shifted(ys, step.by.y));
            ASSERT_EQ(kept(), links);
        }
    }
}

TEST_F(Scrolling, BoundsStopLinesAndPagesBeforeTheEnd) {
    // A step that would pass a bound is ignored whole rather than clamped: 497500 + 2500 passes
    // the vertical page bound, and a page up from 2000 would go below 0.
    struct {
        ScrollAxis axis;
        std::int32_t start;
        ScrollCode code;
        std::int32_t expected;
        const char* what;
    } const cases[] = {
        {ScrollAxis::Vertical, 497500, ScrollCode::PageDown, 497500, "page past 499500 ignored"},
        {ScrollAxis::Vertical, 497500, ScrollCode::LineDown, 498000, "a line still works"},
        {ScrollAxis::Horizontal, 498500, ScrollCode::LineDown, 498500, "499000 bounds H"},
        {ScrollAxis::Vertical, 498500, ScrollCode::LineDown, 499000, "V goes on"},
        {ScrollAxis::Vertical, 0, ScrollCode::LineUp, 0, "never below 0"},
        {ScrollAxis::Vertical, 2000, ScrollCode::PageUp, 2000, "a page up needs 2500"},
        {ScrollAxis::Vertical, 1000, ScrollCode::EndScroll, 1000, "end of scroll: nothing"},
        {ScrollAxis::Vertical, 1000, ScrollCode::Top, 1000, "top: nothing"},
    };
    for (const auto& c : cases) {
        (c.axis == ScrollAxis::Vertical ? editor->m_nScrollPosV : editor->m_nScrollPosH) = c.start;
        const ole::Rect before = a->m_rect;
        editor->OnScroll(c.axis, c.code);
        const std::int32_t after =
            c.axis == ScrollAxis::Vertical ? editor->m_nScrollPosV : editor->m_nScrollPosH;
        EXPECT_EQ(after, c.expected) << c.what;
        const std::int32_t moved = c.axis == ScrollAxis::Vertical ? before.top - a->m_rect.top
                                                                  : before.left - a->m_rect.left;
        // The box moves by the position change divided by 100, which is zero for an ignored step.
        EXPECT_EQ(moved, (c.expected - c.start) / 100) << c.what;
        // Both positions and box a are reset so each case starts from the origin.
        editor->m_nScrollPosV = editor->m_nScrollPosH = 0;
        a->m_rect = {100, 100, 200, 160};
    }
}

TEST_F(Scrolling, ThumbTracksRoundAwayFromZeroToWholeLines) {
    editor->OnScroll(ScrollAxis::Vertical, ScrollCode::ThumbTrack, 730);
    // 730 is 1.46 lines, rounded away from zero to 2 lines (1000), which moves a 10 pixels up.
    EXPECT_EQ(editor->m_nScrollPosV, 1000);
    EXPECT_EQ(a->m_rect.top, 90);
    editor->OnScroll(ScrollAxis::Vertical, ScrollCode::ThumbTrack, 270);
    EXPECT_EQ(editor->m_nScrollPosV, 0) << "-730 rounds to -1000";
    EXPECT_EQ(a->m_rect.top, 100);
    window.Clear();
    // A track to the current position changes nothing and asks the window for nothing.
    editor->OnScroll(ScrollAxis::Vertical, ScrollCode::ThumbTrack, 0);
    EXPECT_EQ(a->m_rect.top, 100);
    EXPECT_TRUE(window.moves.empty()) << "no change, no repaint";
    EXPECT_EQ(window.updated + window.redrawn + window.invalidated, 0);
}

TEST_F(Scrolling, ScrollingToAPositionRestoresItExactly) {
    // The first argument is horizontal and the second vertical: 5000 and 12500 move a 50 pixels
    // left and 125 pixels up.
    editor->RestoreScrollPosition(5000, 12500);
    EXPECT_EQ(editor->m_nScrollPosV, 12500);
    EXPECT_EQ(editor->m_nScrollPosH, 5000);
    EXPECT_EQ(a->m_rect, (ole::Rect{50, -25, 150, 35}));
    editor->RestoreScrollPosition(0, 0);
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 100, 200, 160}));
    editor->ScrollToEnd();
    EXPECT_EQ(editor->m_nScrollPosV, ScrollRange);
    EXPECT_EQ(editor->m_nScrollPosH, ScrollRange);
    // The reset brings the items back from the end position to where they started.
    editor->ResetScrollOffset();
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 100, 200, 160}));
}

TEST_F(Scrolling, StoringAScrolledDocumentStoresUnscrolledCoordinates) {
    for (int i = 0; i < 4; ++i) {
        // Four page steps down and four line steps right give 10000 and 2000.
        editor->OnScroll(ScrollAxis::Vertical, ScrollCode::PageDown);
        editor->OnScroll(ScrollAxis::Horizontal, ScrollCode::LineDown);
    }
    ASSERT_NE(a->m_rect.top, 100);
    document::CurrentAppName = "Bank";
    ole::MemoryStorage root;
    doc->Store(root);
    // Storing resets both positions and moves the items back, so the stored rectangles are
    // unscrolled.
    EXPECT_EQ(editor->m_nScrollPosV, 0);
    EXPECT_EQ(editor->m_nScrollPosH, 0);
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 100, 200, 160}));

    // A separate document, read without an editor, sees the original rectangles.
    document::CStatewrightDoc reread;
    reread.Load(root);
    ASSERT_EQ(reread.Items().size(), doc->Items().size());
    EXPECT_EQ(reread.Items()[0]->m_rect, (ole::Rect{100, 100, 200, 160}));
    EXPECT_EQ(reread.Items()[1]->m_rect, (ole::Rect{300, 250, 400, 310}));
}

TEST_F(Scrolling, DraggingNearTheRightEdgePagesTheDiagramLeftUntilItComesBack) {
    ASSERT_EQ(editor->OnLButtonDown({150, 130}), a);
    // The tracker nears the window's right edge, which starts the auto-scroll timer.
    editor->OnTrackerChangedRect({695, 100, 795, 160});
    EXPECT_TRUE(window.timerRunning);
    EXPECT_TRUE(editor->AutoScrollRunning());
    editor->OnAutoScrollTimer();
    editor->OnAutoScrollTimer();
    // Each tick pages 2500 to the right, so two ticks give 5000 and move b 50 pixels left.
    EXPECT_EQ(editor->m_nScrollPosH, 5000);
    EXPECT_EQ(b->m_rect.left, 250) << "25 pixels per tick";
    // Back inside the window, the timer stops; FinishBoxDrag then places a at the given rectangle.
    editor->OnTrackerChangedRect({400, 100, 500, 160});
    EXPECT_FALSE(window.timerRunning) << "back inside: the timer stops";
    editor->FinishBoxDrag(*a, {400, 100, 500, 160});
    EXPECT_EQ(a->m_rect, (ole::Rect{400, 100, 500, 160}));
}

TEST_F(Scrolling, UndoOfADragThatPagedTheViewPutsTheBoxAndItsLinkBack) {
    std::vector<std::pair<LinkPoint, LinkPoint>> path;
    for (const auto& s : link->m_pSegmentList->Segments()) {
        path.emplace_back(s->First(), s->Second());
    }
    ASSERT_EQ(editor->OnLButtonDown({150, 130}), a);
    editor->OnTrackerChangedRect({695, 100, 795, 160});
    editor->OnAutoScrollTimer();
    editor->OnAutoScrollTimer();
    ASSERT_EQ(editor->m_nScrollPosH, 5000) << "the drag paged the view";
    editor->FinishBoxDrag(*a, {690, 100, 790, 160});

    // Undo restores the press's scroll position and the box, and the link's path matches the one
    // it had before the drag.
    editor->UndoLastAction();
    EXPECT_EQ(editor->m_nScrollPosH, 0) << "back to the view of the press";
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 100, 200, 160}));
    std::vector<std::pair<LinkPoint, LinkPoint>> undone;
    for (const auto& s : link->m_pSegmentList->Segments()) {
        undone.emplace_back(s->First(), s->Second());
    }
    EXPECT_EQ(undone, path) << "the link meets the box again";
}

TEST_F(Scrolling, DrawingALinkNearTheBottomPagesDown) {
    editor->OnToolCommand(CmdLinkStates);
    editor->OnLButtonDown({150, 130});
    // y 590 is near the bottom edge while a link is being drawn, which starts the timer.
    editor->OnMouseMove({300, 590});
    EXPECT_TRUE(window.timerRunning);
    editor->OnAutoScrollTimer();
    EXPECT_EQ(editor->m_nScrollPosV, 2500);
    // One tick pages 2500 down, which moves the press point 25 up along with a.
    EXPECT_EQ(Editor().mouseDownPoint, (LinkPoint{150, 105})) << "the press moves with the page";
    editor->OnMouseMove({300, 300});
    EXPECT_FALSE(window.timerRunning);
    editor->OnLButtonUp({300, 300});
}

// The window's scroll bar: each step shows the diagram moved at once and leaves the items where
// they lie; they follow, with the points that a page step moves, all at once and only once.
TEST_F(Scrolling, BarStepsAreShownAtOnceAndTheItemsFollowOnceWhenTheySettle) {
    // With showsOffset set, the window shows steps through its own offset, and only SettleScroll
    // moves the items.
    window.showsOffset = true;
    Editor().mouseDownPoint = {150, 130};
    const LinkPoint first = FirstPoint();
    window.Clear();
    editor->OnScrollBar(ScrollAxis::Vertical, ScrollCode::LineDown);
    editor->OnScrollBar(ScrollAxis::Vertical, ScrollCode::PageDown);
    editor->OnScrollBar(ScrollAxis::Horizontal, ScrollCode::ThumbTrack, 1000);
    // H is 1000, short of a page, so this step is ignored and yields no scroll.
    editor->OnScrollBar(ScrollAxis::Horizontal, ScrollCode::PageUp);  // back to 0 from 1000: none
    EXPECT_EQ(window.scrolls, (std::vector<LinkPoint>{{0, -5}, {0, -25}, {-10, 0}}));
    EXPECT_TRUE(window.moves.empty());
    EXPECT_EQ(window.updated, 3) << "each step is painted at once";
    EXPECT_EQ(editor->m_nScrollPosV, 3000);
    EXPECT_EQ(editor->m_nScrollPosH, 1000);
    EXPECT_EQ(window.barV, 3000);
    EXPECT_EQ(window.barH, 1000);
    // The offset is the sum of the steps: −10 horizontally and −5 − 25 = −30 vertically.
    EXPECT_EQ(editor->ShownOffset(), (LinkPoint{-10, -30}));
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 100, 200, 160})) << "the items stay where they lie";
    EXPECT_EQ(Editor().mouseDownPoint, (LinkPoint{150, 130}));

    editor->SettleScroll();
    // The second settle finds nothing pending and reports nothing.
    editor->SettleScroll();
    EXPECT_EQ(window.caughtUp, (std::vector<LinkPoint>{{-10, -30}})) << "once";
    EXPECT_EQ(editor->ShownOffset(), (LinkPoint{}));
    EXPECT_EQ(a->m_rect, (ole::Rect{90, 70, 190, 130}));
    EXPECT_EQ(b->m_rect, (ole::Rect{290, 220, 390, 280}));
    EXPECT_EQ(FirstPoint(), (LinkPoint{first.x - 10, first.y - 30}));
    EXPECT_EQ(link->m_pSegmentList->Segments().front()->tracker.rect.top, first.y - 30);
    // Only the page step moves the press point; the line and thumb steps leave it where it is.
    EXPECT_EQ(Editor().mouseDownPoint, (LinkPoint{150, 105})) << "the page step's share";

    // Steps that the items of a document closed or replaced did not follow go with them.
    editor->OnScrollBar(ScrollAxis::Vertical, ScrollCode::PageDown);
    // Releasing the model drops the pending page step, so the next settle moves nothing.
    editor->ReleaseDiagramModel();
    window.Clear();
    editor->SettleScroll();
    EXPECT_EQ(editor->ShownOffset(), (LinkPoint{}));
    EXPECT_TRUE(window.caughtUp.empty());
    EXPECT_EQ(a->m_rect, (ole::Rect{90, 70, 190, 130}));
}

// Whatever else moves the diagram first brings the items to where the window shows them, so
// each ends where it would after the same steps moved the items at once.
TEST_F(Scrolling, AnyOtherMoveOfTheDiagramFollowsTheBarsStepsFirst) {
    // The pending 30 pixels are applied before each act: a line key adds 5 more (100 − 35 = 65),
    // while Home, a reset and a restore to 500 set the position outright (100 − 5 = 95).
    const struct {
        const char* what;
        std::function<void(DiagramEditor&)> act;
        ole::Rect shown;  // box a's rectangle after a line and a page down on the bar, then act
    } cases[] = {
        {"a line step of the keys",
         [](DiagramEditor& e) { e.OnScrollKey(40); },
         {100, 65, 200, 125}},
        {"Home", [](DiagramEditor& e) { e.OnScrollKey(36); }, {100, 100, 200, 160}},
        {"a save's return to the origin",
         [](DiagramEditor& e) { e.ResetScrollOffset(); },
         {100, 100, 200, 160}},
        {"an undo's return to a position",
         [](DiagramEditor& e) { e.RestoreScrollPosition(0, 500); },
         {100, 95, 200, 155}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from Home with items moved at once, then lets the window show the next
        // two bar steps.
        editor->OnScrollKey(36);
        window.showsOffset = true;
        editor->OnScrollBar(ScrollAxis::Vertical, ScrollCode::LineDown);
        editor->OnScrollBar(ScrollAxis::Vertical, ScrollCode::PageDown);
        c.act(*editor);
        EXPECT_EQ(editor->ShownOffset(), (LinkPoint{}));
        EXPECT_EQ(a->m_rect, c.shown);
        window.showsOffset = false;
    }
}

// Short of a window that shows the items away from where they lie, and while a drag pages the
// view, a step of the bar moves the items at once.
TEST_F(Scrolling, ABarStepMovesTheItemsAtOnceWhereTheWindowCannotShowThemMoved) {
    // Without showsOffset, the step moves the items at once and the window records the move.
    editor->OnScrollBar(ScrollAxis::Vertical, ScrollCode::LineDown);
    EXPECT_EQ(a->m_rect, (ole::Rect{100, 95, 200, 155}));
    EXPECT_EQ(window.moves, (std::vector<LinkPoint>{{0, -5}}));

    window.showsOffset = true;
    ASSERT_EQ(editor->OnLButtonDown({150, 125}), a);
    // Dragging a near the bottom starts auto-scroll; while it runs, a bar step moves the items at
    // once, taking b from 250 to 240 after the two line steps.
    editor->OnTrackerChangedRect({100, 480, 200, 595});
    ASSERT_TRUE(editor->AutoScrollRunning());
    editor->OnScrollBar(ScrollAxis::Vertical, ScrollCode::LineDown);
    EXPECT_EQ(b->m_rect, (ole::Rect{300, 240, 400, 300}));
    EXPECT_TRUE(window.scrolls.empty());
    EXPECT_EQ(editor->ShownOffset(), (LinkPoint{}));
}

}  // namespace
}  // namespace vpx::editor::testing
