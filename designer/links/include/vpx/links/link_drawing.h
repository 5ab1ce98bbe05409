// Drawing of a connector's segments, crossing hops, arrow heads and self loops.
#pragma once

#include <array>

#include "vpx/links/link_painter.h"
#include "vpx/shared/link_segment.h"
#include "vpx/shared/link_segment_drawing.h"  // DrawSegment, DrawCrossingHops

namespace vpx::links {

// Paints over the hops of the segment, then empties its crossing list.
void EraseCrossingHops(LinkPainter& painter, LinkSegment& segment);

// The two back corners of the arrow head whose tip is `to`, for a line from `from`: ten pixels
// back along the line and five to each side, each coordinate truncated toward zero.
std::array<LinkPoint, 2> ArrowHeadCorners(LinkPoint from, LinkPoint to);

// A line from `from` to `to` and a filled arrow head with its tip at `to`.
void DrawArrow(LinkPainter& painter, LinkPoint from, LinkPoint to);

// The arrow of a link: the line of its last segment with the head at that segment's second end
// point, which lies on the end box. Nothing for an empty path.
void DrawLinkArrowHead(LinkPainter& painter, const LinkSegmentList& path);

// The 50 x 50 rectangle of a self loop over box: its bottom edge on the box's top edge, centred
// on the box's centre x.
LinkRect SelfLoopRect(const LinkRect& box);

// A self loop in its rectangle: the inscribed ellipse with a gap of 20 pixels at the bottom and
// an arrow head at the gap's left end.
void DrawSelfLoopArrow(LinkPainter& painter, const LinkRect& loop);

}  // namespace vpx::links
