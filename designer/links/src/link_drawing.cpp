/*
 * Draws link graphics through a LinkPainter: erased crossing hops, straight arrows with a
 * red-filled triangular head, the head on a path's last segment, and a looped arrow for a self
 * loop in a square above its box.
 */
#include "vpx/links/link_drawing.h"

#include <cmath>

namespace vpx::links {

namespace {

void FillArrowHead(LinkPainter& painter, LinkPoint a, LinkPoint b, LinkPoint tip) {
    const std::array<LinkPoint, 3> corners{a, b, tip};
    painter.FillPolygon(corners, kArrowRed);
}

}  // namespace

void EraseCrossingHops(LinkPainter& painter, LinkSegment& segment) {
    for (const LinkPoint& p : *segment.crossings) {
        const Pen previous = painter.SelectPen(kWhitePen);
        painter.Arc(HopBox(p), {p.x, p.y - 2}, {p.x + 1, p.y + 3});
        painter.SelectPen(kBlackPen);
        painter.MoveTo({p.x, p.y - 3});
        painter.LineTo({p.x + 1, p.y + 8});
        painter.SelectPen(previous);
    }
    // Clearing afterwards means a second call erases nothing until crossings are found again.
    segment.ClearCrossings();
}

std::array<LinkPoint, 2> ArrowHeadCorners(LinkPoint from, LinkPoint to) {
    const double theta =
        std::atan2(static_cast<double>(from.y) - to.y, static_cast<double>(from.x) - to.x);
    // From (0,0) to (20,0), theta is pi and the corners come out as (10,-4) and (10,5): ten pixels
    // back from the tip, about five to each side.
    const double length = 10.0;
    const double halfWidth = 5.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Each offset is truncated toward zero before it is added to the tip; the truncation of
    // values such as -4.999999999999998 gives the head its one-pixel asymmetry.
    const auto offset = [](double value) { return static_cast<int32_t>(value); };
    const LinkPoint p1{to.x + offset(length * c - halfWidth * s),
                       to.y + offset(length * s + halfWidth * c)};
    const LinkPoint p2{to.x + offset(length * c + halfWidth * s),
                       to.y - offset(halfWidth * c - length * s)};
    return {p1, p2};
}

void DrawArrow(LinkPainter& painter, LinkPoint from, LinkPoint to) {
    painter.MoveTo(from);
    painter.LineTo(to);
    const auto [p1, p2] = ArrowHeadCorners(from, to);
    painter.LineTo(p1);
    painter.LineTo(p2);
    painter.LineTo(to);
    FillArrowHead(painter, p1, p2, to);
}

void DrawLinkArrowHead(LinkPainter& painter, const LinkSegmentList& path) {
    if (path.Empty()) {
        return;
    }
    const LinkSegment& last = *path.Segments().back();
    // The head sits at the last segment's second end, pointing away from its first end.
    DrawArrow(painter, last.First(), last.Second());
}

LinkRect SelfLoopRect(const LinkRect& box) {
    // This gives a 50-by-50 square centred on the box's CentreX, whose bottom edge lies on the
    // box's top edge.
    const int32_t left = CentreX(box) - 25;
    const int32_t top = box.top - 50;
    return {left, top, left + 50, top + 50};
}

void DrawSelfLoopArrow(LinkPainter& painter, const LinkRect& loop) {
    const int32_t e = Mid(loop.left, loop.right);
    const int32_t t = loop.top;
    const int32_t b = loop.bottom;
    painter.MoveTo({e, t});
    // The two arcs meet at the top centre and stop 10 pixels to either side of it at the bottom,
    // leaving the gap where the head at e-10 is drawn.
    painter.ArcTo(loop, {e, t}, {e - 10, b});
    painter.MoveTo({e + 10, b});
    painter.ArcTo(loop, {e + 10, b}, {e, t});
    painter.MoveTo({e - 10, b});
    painter.LineTo({e - 10, b - 10});
    painter.LineTo({e - 20, b - 5});
    painter.LineTo({e - 10, b});
    FillArrowHead(painter, {e - 10, b - 10}, {e - 20, b - 5}, {e - 10, b});
}

}  // namespace vpx::links
