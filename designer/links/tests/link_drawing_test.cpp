/*
 * Checks each link drawing function by the exact sequence of painter calls it makes. A
 * RecordingPainter stands in for the drawing context and writes every call as text. The tests
 * cover the arrow-head corner arithmetic in all four directions, the arrow placed on a path's last
 * segment, the self-loop rectangle and its ellipse, and crossing hops. Hops are drawn only while a
 * segment's hasCrossings flag is set, and EraseCrossingHops removes them. Every expected string
 * uses RecordingPainter's text format.
 */
#include "vpx/links/link_drawing.h"

#include <gtest/gtest.h>

#include "recording_painter.h"

using namespace vpx;
using namespace vpx::links;
using vpx::links::testing::RecordingPainter;

namespace {

using Calls = std::vector<std::string>;

// The corners are not symmetric about the link's axis. For a rightward link at y 50 they sit 4
// above (46) and 5 below (55). When the direction reverses, the larger offset moves to the other
// side. Each corner is therefore compared on its own, with the coordinates printed on failure.
TEST(ArrowHead, TruncatedOffsetsGiveTheOnePixelAsymmetry) {
    struct Case {
        LinkPoint from, to, p1, p2;
    };
    const Case cases[] = {
        {{0, 50}, {100, 50}, {90, 46}, {90, 55}},
        {{100, 50}, {0, 50}, {10, 55}, {10, 45}},
        {{50, 0}, {50, 100}, {55, 90}, {46, 90}},
        {{50, 100}, {50, 0}, {46, 10}, {55, 10}},
    };
    for (const Case& c : cases) {
        // The pair holds only the two base corners. The tip is `to` itself, as the fill in the
        // next test shows.
        const auto [p1, p2] = ArrowHeadCorners(c.from, c.to);
        EXPECT_EQ(p1, c.p1) << "from " << c.from.x << "," << c.from.y << " p1 " << p1.x << ","
                            << p1.y;
        EXPECT_EQ(p2, c.p2) << "from " << c.from.x << "," << c.from.y << " p2 " << p2.x << ","
                            << p2.y;
    }
}

TEST(ArrowHead, LinkArrowUsesTheLastSegmentWithItsTipOnTheEndBox) {
    LinkSegmentList path;
    // The vertical segment is added first and the horizontal one last. Only the last segment
    // places the arrow, so none of the vertical segment's points appear in the calls.
    path.AddSegment(150, 160, 150, 330, kVertical, 1);
    path.AddSegment(0, 50, 100, 50, kHorizontal, 1);
    RecordingPainter painter;
    DrawLinkArrowHead(painter, path);
    // The last segment is stroked from its first point to its second. The triangle is then
    // outlined from the two corners back to the tip and filled in rgb(128,0,0).
    EXPECT_EQ(painter.calls, (Calls{"move 0,50", "line 100,50", "line 90,46", "line 90,55",
                                    "line 100,50", "fill 90,46 90,55 100,50 rgb(128,0,0)"}));

    RecordingPainter none;
    // An empty path issues no painter calls at all.
    DrawLinkArrowHead(none, LinkSegmentList{});
    EXPECT_TRUE(none.calls.empty());
}

TEST(SelfLoop, RectangleSitsCentredOnTheBoxTop) {
    // The 100-wide box centred at x 150 gives a 50-by-50 rectangle, x 125..175, resting on the box
    // top (y 50..100). With left 101 the centre is 301/2, which truncates to 150, so the result is
    // unchanged. With left -201 and right -100 the centre is -301/2 = -150.5, which truncates to
    // -150.
    EXPECT_EQ(SelfLoopRect({100, 100, 200, 160}), (LinkRect{125, 50, 175, 100}));
    EXPECT_EQ(SelfLoopRect({101, 100, 200, 160}), (LinkRect{125, 50, 175, 100})) << "odd width";
    EXPECT_EQ(SelfLoopRect({-201, -20, -100, 40}), (LinkRect{-175, -70, -125, -20}))
        << "centre -150 truncated toward zero";
}

TEST(SelfLoop, DrawsTheEllipseWithAGapAndAFilledHead) {
    RecordingPainter painter;
    // The ellipse is drawn as two arcs that leave a gap on its bottom edge between x 140 and 160.
    // The head is a triangle with its tip at 130,95 and its base on x 140.
    DrawSelfLoopArrow(painter, {125, 50, 175, 100});
    EXPECT_EQ(painter.calls,
              (Calls{"move 150,50", "arcto [125,50,175,100] 150,50 140,100", "move 160,100",
                     "arcto [125,50,175,100] 160,100 150,50", "move 140,100", "line 140,90",
                     "line 130,95", "line 140,100", "fill 140,90 130,95 140,100 rgb(128,0,0)"}));
}

TEST(CrossingHops, SegmentDrawsItsHopsOnlyWhileItHasCrossings) {
    LinkSegment segment(300, 100, 300, 200, kVertical, 0);
    // The crossing is added while hasCrossings is still 0, so the first draw shows that the flag,
    // not the list, decides whether hops are drawn.
    segment.crossings->push_back({300, 150});
    RecordingPainter plain;
    DrawSegment(plain, segment);
    EXPECT_EQ(plain.calls, (Calls{"move 300,100", "line 300,200"}));

    segment.hasCrossings = 1;
    RecordingPainter hopped;
    DrawSegment(hopped, segment);
    // After the line, a white pen blanks y 146..154 around the crossing at 150 and the crossing
    // pixel is set black. A black arc is then drawn in the 8-by-8 box centred on it. Finally the
    // pen returned by the first SelectPen is selected again, which is the painter's initial
    // rgb(1,2,3).
    EXPECT_EQ(hopped.calls,
              (Calls{"move 300,100", "line 300,200", "pen rgb(255,255,255)", "move 300,146",
                     "line 300,154", "pixel 300,150 rgb(0,0,0)", "pen rgb(0,0,0)",
                     "arc [296,146,304,154] 300,148 300,152", "pen rgb(1,2,3)"}));
}

TEST(CrossingHops, ErasingPaintsOverEachHopAndEmptiesTheList) {
    LinkSegment segment(300, 100, 300, 200, kVertical, 0);
    segment.crossings->assign({{300, 150}, {300, 180}});
    segment.hasCrossings = 1;
    RecordingPainter painter;
    EraseCrossingHops(painter, segment);
    // Each hop is handled in list order with the same five calls, the second shifted 30 down. An
    // arc in white covers the hop, a black line from 300,147 to 301,158 is redrawn, and the
    // earlier pen is restored.
    EXPECT_EQ(painter.calls,
              (Calls{"pen rgb(255,255,255)", "arc [296,146,304,154] 300,148 301,153",
                     "pen rgb(0,0,0)", "move 300,147", "line 301,158", "pen rgb(1,2,3)",
                     "pen rgb(255,255,255)", "arc [296,176,304,184] 300,178 301,183",
                     "pen rgb(0,0,0)", "move 300,177", "line 301,188", "pen rgb(1,2,3)"}));
    // Erasing also empties the crossing list and clears the flag, so a later DrawSegment draws no
    // hops.
    EXPECT_TRUE(segment.crossings->empty());
    EXPECT_EQ(segment.hasCrossings, 0);
}

}  // namespace
