/*
 * Tests a box's tracker: the part a point hits, the cursor each part shows, and the rectangle a
 * drag of a part gives. The editor's HitTestBox is checked on the same rectangle, so that it
 * agrees with the tracker on handles and on the gaps between them.
 */
#include <gtest/gtest.h>

#include "vpx/editor/box_tracker.h"
#include "vpx/editor/diagram_editor.h"

namespace vpx::editor {
namespace {

struct HitCase {
    LinkPoint p;
    TrackerHit hit;
    const char* what;
};

TEST(BoxTracker, OutsideHandlesCountAsTheBoxButTheGapsBetweenThemDoNot) {
    // The hit test of a box: handle size 8 outside a (100, 100, 200, 160) box.
    const BoxTracker tracker{{100, 100, 200, 160}, TrackerResizeOutside, 8, 0, 0};
    // For a 100 by 60 box, handles sit outside the corners and at the edge midpoints x 150 and y
    // 130, so (150, 95) hits the top handle while (120, 95) on the same row hits nothing.
    const HitCase cases[] = {
        {{150, 130}, TrackerHit::Middle, "inside"},
        {{100, 100}, TrackerHit::Middle, "top-left corner pixel"},
        {{95, 95}, TrackerHit::TopLeft, "top-left handle"},
        {{203, 163}, TrackerHit::BottomRight, "bottom-right handle"},
        {{150, 95}, TrackerHit::Top, "top handle"},
        {{96, 130}, TrackerHit::Left, "left handle"},
        {{120, 95}, TrackerHit::Nothing, "above the edge between two handles"},
        {{200, 120}, TrackerHit::Nothing, "right edge is exclusive, between handles"},
        {{91, 91}, TrackerHit::Nothing, "beyond the handle"},
        {{400, 400}, TrackerHit::Nothing, "far away"},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(tracker.HitTest(c.p), c.hit) << c.what;
    }
    document::CStatewrightDoc doc;
    CStatewrightCntrItem& box = doc.NewItem();
    box.m_rect = {100, 100, 200, 160};
    EXPECT_TRUE(DiagramEditor::HitTestBox(box, {95, 95})) << "a handle counts as the box";
    EXPECT_FALSE(DiagramEditor::HitTestBox(box, {120, 95})) << "between handles does not";
}

TEST(BoxTracker, CursorsFollowTheHandleUnderTheMouse) {
    // With handle size 6, (300, 300) far off is handled with no cursor, while (120, 97) in a gap
    // between handles is not handled at all.
    const BoxTracker tracker{{100, 100, 200, 160}, TrackerResizeOutside, 6, 8, 8};
    struct {
        LinkPoint p;
        bool handled;
        std::optional<std::int32_t> cursor;
    } const cases[] = {
        {{97, 97}, true, CursorDiagonalDown},   {{202, 97}, true, CursorDiagonalUp},
        {{202, 162}, true, CursorDiagonalDown}, {{97, 162}, true, CursorDiagonalUp},
        {{150, 97}, true, CursorVertical},      {{202, 130}, true, CursorHorizontal},
        {{150, 130}, true, CursorMove},         {{300, 300}, true, std::nullopt},
        {{120, 97}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        BoxTracker::Cursor cursor = tracker.CursorAt(c.p);
        EXPECT_EQ(cursor.handled, c.handled) << c.p.x << "," << c.p.y;
        EXPECT_EQ(cursor.resource, c.cursor) << c.p.x << "," << c.p.y;
    }
}

TEST(BoxTracker, ResizingKeepsTheMinimumSizeAndMovingKeepsTheSize) {
    const BoxTracker tracker{{}, TrackerResizeOutside, 6, 8, 8};
    const ole::Rect start{100, 100, 200, 160};
    // Middle moves all four edges by the drag, 100+30 and 100-20 giving (130, 80, 230, 140); a
    // corner or edge moves only its own sides; the left edge dragged by 500 stops at 200-8 = 192.
    EXPECT_EQ(tracker.Dragged(start, TrackerHit::Middle, 30, -20), (ole::Rect{130, 80, 230, 140}));
    EXPECT_EQ(tracker.Dragged(start, TrackerHit::BottomRight, 10, 5),
              (ole::Rect{100, 100, 210, 165}));
    EXPECT_EQ(tracker.Dragged(start, TrackerHit::Left, 500, 0), (ole::Rect{192, 100, 200, 160}))
        << "the left edge stops 8 pixels before the right one";
}

}  // namespace
}  // namespace vpx::editor
