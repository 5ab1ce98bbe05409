/*
 * Moves one segment of a link's orthogonal path and repairs its neighbours. PathRepair works on a
 * copy of the path and keeps s_, prev_ and next_ naming the same segments across Insert and
 * Remove. DragSegment runs the orientation's reconnect and then its simplify, takes Result, and
 * refuses the drag when a path that passed CheckConnector no longer does. DragLinkSegmentPath
 * copies the link's path in, writes an accepted result back, grows the link rectangle to the
 * dragged segment and recomputes sides.
 */
#include "vpx/links/segment_drag.h"

#include "path_repair.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/path_check.h"

namespace vpx::links {

namespace detail {

PathRepair::PathRepair(SegmentPath path, const LinkRect& startBox, const LinkRect& endBox,
                       int index)
    : path_(std::move(path)),
      b_(startBox),
      e_(endBox),
      s_(index),
      prev_(index - 1),
      next_(Exists(index + 1) ? index + 1 : -1) {
    const PathSegment& seg = S();
    // t_ starts as the dragged segment's coordinates before any move.
    t_ = {seg.x1, seg.y1, seg.x2, seg.y2};
}

void PathRepair::Insert(int i, const PathSegment& seg) {
    path_.insert(path_.begin() + i, seg);
    // An insert at i shifts every held index at or past i. With s_ 2, an insert at 0 makes it 3,
    // while -1 stays -1.
    for (int* index : {&s_, &prev_, &next_}) {
        if (*index >= i) {
            ++*index;
        }
    }
}

void PathRepair::Remove(int i) {
    path_.erase(path_.begin() + i);
    for (int* index : {&s_, &prev_, &next_}) {
        // The removed segment's index becomes -1, and later indices step down by one.
        if (*index == i) {
            *index = -1;
        } else if (*index > i) {
            --*index;
        }
    }
}

bool PathRepair::SecondEndAtLevel(const PathSegment& seg, int32_t level, bool ruleNamesSecond) {
    // When exactly one end lies at level, that end is taken. When both or neither do,
    // ruleNamesSecond decides.
    if (seg.y1 == level && seg.y2 != level) {
        return false;
    }
    if (seg.y2 == level && seg.y1 != level) {
        return true;
    }
    return ruleNamesSecond;
}

int32_t& PathRepair::EndAtLevel(PathSegment& seg, int32_t level, bool ruleNamesSecond) {
    return SecondEndAtLevel(seg, level, ruleNamesSecond) ? seg.y2 : seg.y1;
}

int32_t& PathRepair::EndAtX(PathSegment& seg, int32_t x, bool ruleNamesSecond) {
    if (seg.x1 == x && seg.x2 != x) {
        return seg.x1;
    }
    if (seg.x2 == x && seg.x1 != x) {
        return seg.x2;
    }
    return ruleNamesSecond ? seg.x2 : seg.x1;
}

SegmentDragResult PathRepair::Result() && {
    // Whatever the repair added or took out, the segments at the two ends touch a box.
    for (std::size_t k = 0; k < path_.size(); ++k) {
        path_[k].endFlag = (k == 0 || k + 1 == path_.size()) ? 1 : 0;
    }
    SegmentDragResult result{std::move(path_), std::nullopt, previousIsHorizontal_};
    // If the repair removed the dragged segment, dragged stays empty.
    if (s_ >= 0) {
        result.dragged = static_cast<std::size_t>(s_);
    }
    return result;
}

}  // namespace detail

SegmentPath PathOf(const LinkSegmentList& list) {
    SegmentPath path;
    for (const auto& s : list.Segments()) {
        path.push_back({s->x1, s->y1, s->x2, s->y2, s->orientation, s->endFlag});
    }
    return path;
}

void StorePath(LinkSegmentList& list, const SegmentPath& path) {
    list.Clear();
    for (const PathSegment& s : path) {
        list.AddSegment(s.x1, s.y1, s.x2, s.y2, s.orientation, s.endFlag);
    }
}

SegmentDragResult DragSegment(SegmentPath path, const LinkRect& startBox, const LinkRect& endBox,
                              std::size_t index, int32_t coordinate) {
    if (index >= path.size()) {
        // An index past the end gives back the path as it came, with no dragged index.
        return {std::move(path), std::nullopt, false, true};
    }
    const bool horizontal = path[index].IsHorizontal();
    // CheckConnector yields a value only for a broken chain, so wasWhole means it found nothing.
    const bool wasWhole = !CheckConnector(path, startBox, endBox).has_value();
    // path is passed as an lvalue and so is copied; the original is kept for a refusal and for the
    // comparison at 337.
    detail::PathRepair repair(path, startBox, endBox, static_cast<int>(index));
    if (horizontal) {
        repair.ReconnectAfterHorizontalDrag(coordinate);
        repair.SimplifyAfterHorizontalDrag();
    } else {
        repair.ReconnectAfterVerticalDrag(coordinate);
        repair.SimplifyAfterVerticalDrag();
    }
    SegmentDragResult result = std::move(repair).Result();
    if (wasWhole && CheckConnector(result.path, startBox, endBox).has_value()) {
        // Where the repair cannot keep a joined chain between the boxes (boxes that touch or
        // overlap beside each other), the drag is refused and the link keeps its path.
        return {std::move(path), index, false, true};
    }
    result.unchanged = result.path == path;
    return result;
}

// The rectangle only grows, on one side. For a horizontal segment at y 80 and top 100, top becomes
// 80.
LinkRect GrowRectForSegment(const LinkRect& rect, const PathSegment& segment) {
    LinkRect r = rect;
    if (segment.IsHorizontal()) {
        if (segment.y1 < r.top) {
            r.top = segment.y1;
        } else if (segment.y2 > r.bottom) {
            r.bottom = segment.y2;
        }
    } else {
        if (segment.x1 < r.left) {
            r.left = segment.x1;
        } else if (segment.x2 > r.right) {
            r.right = segment.x2;
        }
    }
    return r;
}

SegmentDragResult DragLinkSegmentPath(RoutedLink& link, std::size_t index, int32_t coordinate) {
    SegmentPath before = PathOf(link.Path());
    // Without both boxes nothing is repaired, and the link is left as it is.
    if (link.StartBox() == nullptr || link.EndBox() == nullptr) {
        return {std::move(before), std::nullopt, false, true};
    }
    SegmentDragResult result =
        DragSegment(std::move(before), *link.StartBox(), *link.EndBox(), index, coordinate);
    // A refused or unchanged drag leaves the link's stored path and rectangle untouched.
    if (result.refused || result.unchanged) {
        return result;
    }
    StorePath(link.Path(), result.path);
    if (result.dragged) {
        link.SetRect(GrowRectForSegment(link.Rect(), result.path[*result.dragged]));
    }
    // Sides are recomputed only after the new path is stored.
    ComputeSides(link);
    return result;
}

}  // namespace vpx::links
