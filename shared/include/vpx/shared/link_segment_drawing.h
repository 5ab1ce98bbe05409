// Drawing of one connector segment and its crossing hops, shared by the view (which draws a
// segment while it is dragged) and the link control (which draws the whole connector).
#pragma once

#include "vpx/shared/link_painter.h"
#include "vpx/shared/link_segment.h"

namespace vpx::links {

inline constexpr Pen kBlackPen{kBlack, 1};
inline constexpr Pen kWhitePen{kWhite, 1};

// The box of the half circle that marks a crossing at p.
inline LinkRect HopBox(LinkPoint p) {
    return {p.x - 4, p.y - 4, p.x + 4, p.y + 4};
}

// A hop at every crossing point of the segment: the vertical line is blanked around the point
// and a half circle of radius 4 bulging to the left is drawn over it.
inline void DrawCrossingHops(LinkPainter& painter, const LinkSegment& segment) {
    for (const LinkPoint& p : *segment.crossings) {
        const Pen previous = painter.SelectPen(kWhitePen);
        painter.MoveTo({p.x, p.y - 4});
        painter.LineTo({p.x, p.y + 4});
        painter.SetPixel(p, kBlack);
        painter.SelectPen(kBlackPen);
        painter.Arc(HopBox(p), {p.x, p.y - 2}, {p.x, p.y + 2});
        painter.SelectPen(previous);
    }
}

// A line from the segment's first to its second end point with the current pen, then its
// crossing hops when it has any.
inline void DrawSegment(LinkPainter& painter, const LinkSegment& segment) {
    painter.MoveTo(segment.First());
    painter.LineTo(segment.Second());
    if (segment.hasCrossings == 1) {
        DrawCrossingHops(painter, segment);
    }
}

}  // namespace vpx::links
