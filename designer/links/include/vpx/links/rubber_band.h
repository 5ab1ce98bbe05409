// The rubber band shown while a new link is drawn: an orthogonal polyline from the press point
// in the start box to the mouse that leaves the box downward, runs 10 pixels below it, and
// reaches a mouse above the box around its right side (mouse at or right of the box's centre)
// or its left side, 10 pixels from it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vpx/shared/link_rect.h"

namespace vpx::links {

// The y of a bend point that the rubber band does not use.
inline constexpr int32_t kUnusedBend = 2147483647;

struct RubberBandBends {
    std::array<LinkPoint, 3> bends{{{0, kUnusedBend}, {0, kUnusedBend}, {0, kUnusedBend}}};
};

// The bends of the rubber band from press (inside startBox) to mouse, unused ones marked.
RubberBandBends RubberBandRoute(LinkPoint press, const LinkRect& startBox, LinkPoint mouse);

// The polyline from press through the used bends to end.
std::vector<LinkPoint> RubberBandPolyline(LinkPoint press, const RubberBandBends& bends,
                                          LinkPoint end);

// Raster operations of the rubber band.
enum class BandRasterOp { NotXorPen, NotCopyPen };

// The operation that erases the band drawn last. While the view auto-scrolls the old band is
// painted over instead (the scroll has moved it), and once more on the first move after the
// scrolling stopped; bandScrolled remembers that.
BandRasterOp EraseRasterOp(bool autoScrollTimerRunning, bool& bandScrolled);

}  // namespace vpx::links
