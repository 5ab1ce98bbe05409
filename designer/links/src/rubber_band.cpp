/*
 * Works out the bends of a rubber-band line from an anchor below a box to the mouse, joins them
 * into a polyline, and picks the raster op for erasing the band. RubberBandPolyline keeps only the
 * bends whose y is not kUnusedBend.
 */
#include "vpx/links/rubber_band.h"

namespace vpx::links {

RubberBandBends RubberBandRoute(LinkPoint a, const LinkRect& box, LinkPoint m) {
    RubberBandBends out;
    auto& bend = out.bends;
    const int32_t below = box.bottom + 10;
    // The mouse is straight below the anchor, at or under the box's centre, so the line needs no
    // bend.
    if (m.x == a.x && m.y >= CentreY(box)) {
        return out;
    }
    if (m.y >= below) {
        bend[0] = {a.x, m.y};
        return out;
    }
    bend[0] = {a.x, below};
    // Take box top 100 and bottom 200, so below is 210. A mouse at y 150 is within 10 above the
    // top, so the bends are (a.x, 210) and (m.x, 210).
    if (m.y >= box.top - 10) {
        bend[1] = {m.x, below};
        return out;
    }
    // A mouse higher still is reached round the side of the box nearer it, 10 pixels out.
    const int32_t aside = m.x >= CentreX(box) ? box.right + 10 : box.left - 10;
    bend[1] = {aside, below};
    bend[2] = {aside, m.y};
    return out;
}

std::vector<LinkPoint> RubberBandPolyline(LinkPoint press, const RubberBandBends& bends,
                                          LinkPoint end) {
    std::vector<LinkPoint> points{press};
    for (const LinkPoint& b : bends.bends) {
        if (b.y != kUnusedBend) {
            points.push_back(b);
        }
    }
    points.push_back(end);
    return points;
}

// While autoscroll runs, and on the first call after it stops, NotCopyPen is returned and the flag
// is cleared on that first call. Later calls return NotXorPen.
BandRasterOp EraseRasterOp(bool autoScrollTimerRunning, bool& bandScrolled) {
    if (autoScrollTimerRunning) {
        bandScrolled = true;
        return BandRasterOp::NotCopyPen;
    }
    if (bandScrolled) {
        bandScrolled = false;
        return BandRasterOp::NotCopyPen;
    }
    return BandRasterOp::NotXorPen;
}

}  // namespace vpx::links
