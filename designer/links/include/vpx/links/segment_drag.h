// The repair of a connector after the author drags one of its segments: the dragged segment
// moves, its neighbours follow, stubs and jogs are added where the new position would leave a
// box side, and neighbours reduced to nothing are removed. Works on a copy of the path's
// geometry, so that the view can apply the result to the link's own list.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vpx/links/routed_link.h"
#include "vpx/shared/link_segment.h"

namespace vpx::links {

// The geometry of one segment as stored: first and second end point, orientation, end flag.
struct PathSegment {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t orientation = kVertical;
    int32_t endFlag = 0;

    bool IsHorizontal() const { return orientation == kHorizontal; }
    LinkPoint First() const { return {x1, y1}; }
    LinkPoint Second() const { return {x2, y2}; }
    void SetFirst(LinkPoint p) {
        x1 = p.x;
        y1 = p.y;
    }
    void SetSecond(LinkPoint p) {
        x2 = p.x;
        y2 = p.y;
    }
    friend bool operator==(const PathSegment&, const PathSegment&) = default;
};

using SegmentPath = std::vector<PathSegment>;

SegmentPath PathOf(const LinkSegmentList& list);

// Replaces the segments of list by new ones made from path (trackers reset from the points).
void StorePath(LinkSegmentList& list, const SegmentPath& path);

struct SegmentDragResult {
    SegmentPath path;
    // Where the dragged segment is now; empty when the repair took it out of the path.
    std::optional<std::size_t> dragged;
    // The repair met a horizontal segment where it expected a vertical one and did not join
    // across it; the view tells the author "Previous is Horizontal".
    bool previousIsHorizontal = false;
    // The drag was not made: its repair would have broken the connector, or the segment or a
    // box is missing. The path is the one before the drag, and the drag changes nothing (no
    // undo entry, no modified document).
    bool refused = false;
    // The repair gave back the path as it was (a segment dragged to where it is): nothing to
    // store, and, like a refused drag, nothing changed.
    bool unchanged = false;
};

// Moves segment `index` of path to `coordinate` (the new level y of a horizontal segment, the
// new x of a vertical one) and repairs the path between startBox and endBox; afterwards the
// first and the last segment have end flag 1, the others 0. A drag whose repair would leave a
// connector between the boxes broken (see CheckConnector) is refused: the path stays as it was.
// An index outside the path leaves it unchanged and is refused too.
SegmentDragResult DragSegment(SegmentPath path, const LinkRect& startBox, const LinkRect& endBox,
                              std::size_t index, int32_t coordinate);

// The link rectangle grown to hold the dragged segment: a horizontal segment lowers the top to
// its y1, or else raises the bottom to its y2; a vertical one moves left to its x1, or else
// right to its x2.
LinkRect GrowRectForSegment(const LinkRect& rect, const PathSegment& segment);

// Tells the author what the repair met: "Previous is Horizontal" under the designer's caption,
// when result says so. Nothing otherwise.
void ReportDragResult(const SegmentDragResult& result);

// The geometry of a drag on a link item: repairs its path between its boxes, grows its
// rectangle to hold the dragged segment and reads its two side codes back from the path. The
// view does the rest (hops, undo entry, the control's notification, redraw, the message of the
// result). Nothing happens when a box is missing, the drag is refused or it leaves the path as
// it was.
SegmentDragResult DragLinkSegmentPath(RoutedLink& link, std::size_t index, int32_t coordinate);

}  // namespace vpx::links
