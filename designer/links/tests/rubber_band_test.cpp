/*
 * Tests the band drawn from a press point inside a box to the mouse: the bends RubberBandRoute
 * picks for each mouse position, the polyline RubberBandPolyline builds from them, the marker left
 * in unused bends, and the raster op EraseRasterOp picks around auto-scrolling.
 */
#include "vpx/links/rubber_band.h"

#include <gtest/gtest.h>

using namespace vpx;
using namespace vpx::links;

namespace {

constexpr LinkRect kBox{100, 100, 200, 160};  // centre (150, 130)
constexpr LinkPoint kPress{140, 120};

struct BandCase {
    const char* label;
    LinkPoint press;
    LinkPoint mouse;
    std::vector<LinkPoint> polyline;
};

TEST(RubberBand, EachMousePositionTakesItsRow) {
    // As these rows show, the band drops to y 170 (bottom 160 + 10). It rises straight to the
    // mouse down to y 90 (top 100 − 10). From y 89 up, it first goes round the box at x 210 (right
    // + 10) from the centre line rightward, or x 90 (left − 10) left of it.
    const BandCase cases[] = {
        {"straight below the press point", {150, 120}, {150, 300}, {{150, 120}, {150, 300}}},
        {"below the band level", kPress, {300, 170}, {kPress, {140, 170}, {300, 170}}},
        {"beside the box", kPress, {300, 169}, {kPress, {140, 170}, {300, 170}, {300, 169}}},
        {"exactly 10 above the top",
         kPress,
         {300, 90},
         {kPress, {140, 170}, {300, 170}, {300, 90}}},
        {"one pixel higher, right of centre",
         kPress,
         {300, 89},
         {kPress, {140, 170}, {210, 170}, {210, 89}, {300, 89}}},
        {"above, on the centre line",
         kPress,
         {150, 20},
         {kPress, {140, 170}, {210, 170}, {210, 20}, {150, 20}}},
        {"above, left of the centre line",
         kPress,
         {149, 20},
         {kPress, {140, 170}, {90, 170}, {90, 20}, {149, 20}}},
        {"straight above the press point inside the box",
         kPress,
         {140, 110},
         {kPress, {140, 170}, {140, 170}, {140, 110}}},
    };
    for (const BandCase& c : cases) {
        const auto bends = RubberBandRoute(c.press, kBox, c.mouse);
        EXPECT_EQ(RubberBandPolyline(c.press, bends, c.mouse), c.polyline) << c.label;
    }
}

TEST(RubberBand, UnusedBendsAreMarked) {
    // Only one bend is used here, at the press x and the mouse y.
    const auto bends = RubberBandRoute(kPress, kBox, {300, 300});
    EXPECT_EQ(bends.bends[0], (LinkPoint{140, 300}));
    EXPECT_EQ(bends.bends[1].y, kUnusedBend);
    EXPECT_EQ(bends.bends[2].y, kUnusedBend);
    EXPECT_EQ(kUnusedBend, 2147483647);
}

TEST(RubberBand, OldBandIsPaintedOverWhileAndOnceAfterAutoScrolling) {
    bool scrolled = false;
    // The scrolled flag is set while scrolling and cleared on the first move after, so that move
    // still paints with NotCopyPen.
    EXPECT_EQ(EraseRasterOp(false, scrolled), BandRasterOp::NotXorPen);
    EXPECT_EQ(EraseRasterOp(true, scrolled), BandRasterOp::NotCopyPen);
    EXPECT_TRUE(scrolled);
    EXPECT_EQ(EraseRasterOp(true, scrolled), BandRasterOp::NotCopyPen);
    EXPECT_EQ(EraseRasterOp(false, scrolled), BandRasterOp::NotCopyPen) << "first move after";
    EXPECT_FALSE(scrolled);
    EXPECT_EQ(EraseRasterOp(false, scrolled), BandRasterOp::NotXorPen);
}

}  // namespace
