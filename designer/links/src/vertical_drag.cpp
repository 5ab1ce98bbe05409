// A vertical segment S dragged sideways to x. A stub leaving or entering a box keeps its point
// on the box through a new stub and jog; any other vertical moves whole and its neighbours
// follow. B is the start box, E the end box.
#include <algorithm>
#include <optional>

#include "path_repair.h"

namespace vpx::links::detail {

namespace {

bool OnTopOrBottom(int32_t x, int32_t y, const LinkRect& b) {
    return x >= b.left && x <= b.right && (y == b.top || y == b.bottom);
}

// The side of box that faces what lies beyond it: the segment past the neighbour when there is
// one, else the other box; nothing when that overlaps the box horizontally.
std::optional<int32_t> FacingSide(const LinkRect& box, const PathSegment* beyond,
                                  const LinkRect& other) {
    if (beyond != nullptr ? beyond->x1 > box.right : other.left > box.right) {
        return box.right;
    }
    if (beyond != nullptr ? beyond->x1 < box.left : other.right < box.left) {
        return box.left;
    }
    return std::nullopt;
}

// The y of the end of S that lies on the start box. When the ends do not tell (both or neither
// lie on its top or bottom), the stored direction does.
int32_t StartBoxEnd(const PathSegment& s, const LinkRect& b) {
    const bool firstOn = OnTopOrBottom(s.x1, s.y1, b);
    if (firstOn != OnTopOrBottom(s.x2, s.y2, b)) {
        return firstOn ? s.y1 : s.y2;
    }
    if (s.y1 < s.y2) {
        return s.y1 < b.top ? s.y2 : s.y1;
    }
    return s.y2 < b.top ? s.y1 : s.y2;
}

// S extends across a collapsed neighbour at neighbourLevel and the segment in line beyond it to
// level; its other end stays at keepLevel. When the ends of S do not show which one met the
// neighbour, the lower end is taken for it when level lies below S, else the upper end.
void JoinAcross(PathSegment& seg, int32_t neighbourLevel, int32_t level, int32_t keepLevel) {
    int32_t* atNeighbour = nullptr;
    int32_t* other = nullptr;
    if (seg.y1 == neighbourLevel && seg.y2 != neighbourLevel) {
        atNeighbour = &seg.y1;
        other = &seg.y2;
    } else if (seg.y2 == neighbourLevel && seg.y1 != neighbourLevel) {
        atNeighbour = &seg.y2;
        other = &seg.y1;
    } else {
        const bool firstLower = seg.y1 > seg.y2;
        const bool below = level > std::max(seg.y1, seg.y2);
        atNeighbour = (firstLower == below) ? &seg.y1 : &seg.y2;
        other = atNeighbour == &seg.y1 ? &seg.y2 : &seg.y1;
    }
    *atNeighbour = level;
    *other = keepLevel;
}

}  // namespace

void PathRepair::ReconnectAfterVerticalDrag(int32_t x) {
    t_.left = x;
    PathSegment& seg = S();
    const int32_t oldX = seg.x1;
    if (s_ == 0 && seg.endFlag == 1) {
        const int32_t boxY = StartBoxEnd(seg, b_);
        const int32_t farY = boxY == seg.y1 ? seg.y2 : seg.y1;
        const int32_t mid = Mid(Mid(seg.y1, seg.y2), boxY);
        seg = {x, farY, x, mid, kVertical, 0};
        if (next_ >= 0) {
            EndAtX(At(next_), oldX, false) = x;
        }
        Insert(0, {oldX, mid, x, mid, kHorizontal, 0});
        Insert(0, {oldX, boxY, oldX, mid, kVertical, 1});
        prev_ = s_ - 1;
        return;
    }
    if (s_ == Last() && seg.endFlag == 1) {
        const int32_t boxY = seg.y2;
        const int32_t farY = seg.y1;
        const int32_t mid = Mid(Mid(seg.y1, seg.y2), boxY);
        seg = {x, mid, x, farY, kVertical, 0};
        if (prev_ >= 0) {
            EndAtX(At(prev_), oldX, true) = x;
        }
        Insert(s_ + 1, {oldX, mid, oldX, boxY, kVertical, 1});
        Insert(s_ + 1, {x, mid, oldX, mid, kHorizontal, 0});
        next_ = s_ + 1;
        return;
    }
    seg.x1 = seg.x2 = x;
    if (prev_ >= 0) {
        EndAtX(At(prev_), oldX, true) = x;
    }
    if (s_ != Last() && next_ >= 0) {
        EndAtX(At(next_), oldX, false) = x;
    }
}

void PathRepair::SimplifyAfterVerticalDrag() {
    if (s_ < 0 || prev_ < 0 || next_ < 0) {
        return;
    }
    if (!JoinVerticalTowardEnd() && s_ >= 0 && prev_ >= 0) {
        JoinVerticalTowardStart();
    }
}

// Joins S across a next that the move reduced to nothing. Returns true when S was taken out.
bool PathRepair::JoinVerticalTowardEnd() {
    const PathSegment& n = At(next_);
    if (!n.IsHorizontal() || n.x1 != n.x2) {
        return false;
    }
    const int n2 = Exists(next_ + 1) ? next_ + 1 : -1;
    const int n3 = Exists(next_ + 2) ? next_ + 2 : -1;
    const int32_t prevLevel = At(prev_).y1;
    bool sTakenOut = false;
    PathSegment& seg = S();
    if (n3 >= 0) {
        JoinAcross(seg, n.y1, At(n3).y1, prevLevel);
    } else if (n2 < 0 || At(n2).endFlag != 1) {
        if (seg.y1 == e_.top || seg.y1 == e_.bottom) {
            std::swap(seg.y1, seg.y2);
        } else if (seg.y2 == e_.top || seg.y2 == e_.bottom) {
            // already arrives at E
        } else if (seg.y1 < seg.y2 && seg.y1 < e_.top) {
            seg.y2 = e_.top;
        } else {
            // S keeps its end at prev and runs from there to E's side facing prev.
            seg.y1 = prevLevel;
            seg.y2 = prevLevel < e_.top ? e_.top : e_.bottom;
        }
        seg.endFlag = 1;
    } else if (prevLevel < e_.top || prevLevel > e_.bottom) {
        seg.y1 = prevLevel;
        seg.y2 = prevLevel < e_.top ? e_.top : e_.bottom;
        seg.endFlag = 1;
    } else {
        // prev lies within E's height: it becomes the segment into E's facing side.
        // prev's end at S, the one nearer E, moves.
        const int p2 = prev_ - 1;
        if (const auto side = FacingSide(e_, p2 >= 0 ? &At(p2) : nullptr, b_)) {
            EndAtX(At(prev_), seg.x1, true) = *side;
        }
        sTakenOut = true;  // S goes, and next2 with it
    }
    // Remove from the tail first so that the indices before stay valid.
    if (n2 >= 0) {
        Remove(n2);
    }
    Remove(next_);
    if (sTakenOut) {
        Remove(s_);
    }
    return sTakenOut;
}

// The same toward the start box, across a prev that the move reduced to nothing.
void PathRepair::JoinVerticalTowardStart() {
    const PathSegment& p = At(prev_);
    if (!p.IsHorizontal() || p.x1 != p.x2) {
        return;
    }
    const int p2 = prev_ - 1;
    const int p3 = prev_ - 2;
    PathSegment& seg = S();
    // The level of S's other end: at next when it is still there.
    const int32_t keepLevel = next_ >= 0 ? At(next_).y1 : (seg.y1 == p.y1 ? seg.y2 : seg.y1);
    bool sTakenOut = false;
    if (p3 >= 0) {
        JoinAcross(seg, p.y1, At(p3).y1, keepLevel);
    } else if (p2 < 0 || At(p2).endFlag != 1) {
        // S becomes the segment out of B, stored from the box.
        if (seg.y2 == b_.top || seg.y2 == b_.bottom) {
            std::swap(seg.y1, seg.y2);
        } else if (seg.y1 == b_.top || seg.y1 == b_.bottom) {
            // already leaves B
        } else {
            seg.y2 = keepLevel;
            seg.y1 = keepLevel < b_.top ? b_.top : b_.bottom;
        }
        seg.endFlag = 1;
    } else if (keepLevel < b_.top || keepLevel > b_.bottom) {
        seg.y1 = keepLevel < b_.top ? b_.top : b_.bottom;
        seg.y2 = keepLevel;
        seg.endFlag = 1;
    } else if (next_ < 0) {
        return;  // nothing beyond S to take over the start
    } else {
        // next lies within B's height: it becomes the segment out of B's facing side.
        // next's end at S, the one nearer B, moves.
        if (const auto side = FacingSide(b_, Exists(next_ + 1) ? &At(next_ + 1) : nullptr, e_)) {
            EndAtX(At(next_), seg.x1, false) = *side;
        }
        sTakenOut = true;
    }
    if (sTakenOut) {
        Remove(s_);
    }
    Remove(prev_);
    if (p2 >= 0) {
        Remove(p2);
    }
}

}  // namespace vpx::links::detail
