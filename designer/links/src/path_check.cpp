/*
 * Tests a link's segment list and returns a short text naming the first problem found, or nothing
 * when it passes. CheckConnector walks the segments in order for straightness, alternation, joins
 * and end flags, then checks that the route starts and ends on the box outlines. RunsThroughBox
 * and RunsAlongBox report the first segment that a per-segment box test flags, numbered from 1.
 * Describe prints a whole path in the same point notation.
 */
#include "vpx/links/path_check.h"

#include <algorithm>

namespace vpx::links {

namespace {

std::string Point(LinkPoint p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Compares every pair of ends, because a segment may be stored in either direction.
bool Shares(const PathSegment& a, const PathSegment& b) {
    return a.First() == b.First() || a.First() == b.Second() || a.Second() == b.First() ||
           a.Second() == b.Second();
}

// The end of the first segment that is not shared with the second.
LinkPoint FreeStart(const SegmentPath& path) {
    // A lone segment has no neighbour to share an end with, so its First end is used.
    if (path.size() < 2) {
        return path.front().First();
    }
    const PathSegment& next = path[1];
    const LinkPoint a = path.front().First();
    return (a == next.First() || a == next.Second()) ? path.front().Second() : a;
}

// Describes the first segment of path for which test(first, second, box) holds, or nothing.
std::optional<std::string> FirstSegmentThat(const SegmentPath& path, const LinkRect& box,
                                            bool (*test)(LinkPoint, LinkPoint, const LinkRect&)) {
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathSegment& s = path[k];
        if (test(s.First(), s.Second(), box)) {
            return "segment " + std::to_string(k + 1) + " " + Point(s.First()) + "-" +
                   Point(s.Second());
        }
    }
    return std::nullopt;
}

}  // namespace

// For box {0,0,10,10}, the points (5,0) and (10,7) are on the outline, while (5,5) inside and
// (11,0) outside are not.
bool OnBoxOutline(LinkPoint p, const LinkRect& b) {
    const bool inX = p.x >= b.left && p.x <= b.right;
    const bool inY = p.y >= b.top && p.y <= b.bottom;
    return (inX && (p.y == b.top || p.y == b.bottom)) || (inY && (p.x == b.left || p.x == b.right));
}

// A corner satisfies two sides, and an unrecognised side number gives false.
bool OnBoxSide(LinkPoint p, const LinkRect& b, int32_t side) {
    const bool inX = p.x >= b.left && p.x <= b.right;
    const bool inY = p.y >= b.top && p.y <= b.bottom;
    switch (side) {
        case kSideBottom:
            return inX && p.y == b.bottom;
        case kSideRight:
            return inY && p.x == b.right;
        case kSideTop:
            return inX && p.y == b.top;
        case kSideLeft:
            return inY && p.x == b.left;
        default:
            return false;
    }
}

std::optional<std::string> CheckConnector(const SegmentPath& path, const LinkRect& startBox,
                                          const LinkRect& endBox) {
    if (path.empty()) {
        return "no segments";
    }
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathSegment& s = path[k];
        const std::string at = "segment " + std::to_string(k + 1) + " ";
        // A horizontal segment must keep y fixed, and a vertical one must keep x fixed.
        if (s.IsHorizontal() ? s.y1 != s.y2 : s.x1 != s.x2) {
            return at + "is not " + (s.IsHorizontal() ? "horizontal" : "vertical");
        }
        if (k > 0 && s.orientation == path[k - 1].orientation) {
            return at + "has the orientation of the one before";
        }
        if (k > 0 && !Shares(path[k - 1], s)) {
            return at + "does not join the one before";
        }
        // Only the first and last segments may carry flag 1, as BuildRouteSegments writes them.
        const int32_t flag = (k == 0 || k + 1 == path.size()) ? 1 : 0;
        if (s.endFlag != flag) {
            return at + "has end flag " + std::to_string(s.endFlag);
        }
    }
    // The start is taken as the first segment's unshared end, since it may be stored reversed,
    // while the end is the last segment's Second end.
    if (!OnBoxOutline(FreeStart(path), startBox)) {
        return "starts at " + Point(FreeStart(path)) + ", off the start box";
    }
    if (!OnBoxOutline(path.back().Second(), endBox)) {
        return "ends at " + Point(path.back().Second()) + ", off the end box";
    }
    return std::nullopt;
}

bool SegmentRunsThroughBox(LinkPoint a, LinkPoint b, const LinkRect& box) {
    // The open segment meets the open inside of the box.
    const bool crossesX = std::min(a.x, b.x) < box.right && std::max(a.x, b.x) > box.left;
    const bool crossesY = std::min(a.y, b.y) < box.bottom && std::max(a.y, b.y) > box.top;
    // Touching an edge does not count. With a box spanning 0..10, a vertical segment at x=5 from
    // y=-5 to 0 only reaches the top edge, so it gives false.
    const bool vertical = a.x == b.x;
    return vertical ? (a.x > box.left && a.x < box.right && crossesY)
                    : (a.y > box.top && a.y < box.bottom && crossesX);
}

std::optional<std::string> RunsThroughBox(const SegmentPath& path, const LinkRect& b) {
    return FirstSegmentThat(path, b, SegmentRunsThroughBox);
}

// The segment must lie on an edge line and overlap it by a positive length. With a box spanning
// 0..10, a segment at x=0 from y=10 to 20 meets only the corner, so it gives false.
bool SegmentRunsAlongBox(LinkPoint a, LinkPoint b, const LinkRect& box) {
    if (a.x == b.x) {
        return (a.x == box.left || a.x == box.right) && std::min(a.y, b.y) < box.bottom &&
               std::max(a.y, b.y) > box.top;
    }
    return (a.y == box.top || a.y == box.bottom) && std::min(a.x, b.x) < box.right &&
           std::max(a.x, b.x) > box.left;
}

std::optional<std::string> RunsAlongBox(const SegmentPath& path, const LinkRect& b) {
    return FirstSegmentThat(path, b, SegmentRunsAlongBox);
}

// Each segment reads as its two points, then H or V and its end flag, then a space, for example
// "(0,0)-(0,5)V1 ".
std::string Describe(const SegmentPath& path) {
    std::string text;
    for (const PathSegment& s : path) {
        text += Point(s.First()) + "-" + Point(s.Second()) + (s.IsHorizontal() ? "H" : "V") +
                std::to_string(s.endFlag) + " ";
    }
    return text;
}

}  // namespace vpx::links
