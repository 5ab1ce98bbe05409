// A horizontal segment S dragged up or down to level y. The place of S in the path decides
// which rules apply: next is the last segment (the stub into the end box E), S is the first or
// second segment, or anywhere else. B is the start box.
#include <algorithm>
#include <cstdlib>

#include "path_repair.h"

namespace vpx::links::detail {

namespace {

PathSegment Vertical(LinkPoint a, LinkPoint b, int32_t endFlag) {
    return {a.x, a.y, b.x, b.y, kVertical, endFlag};
}

// The x of the end of horizontal seg that lies on the left or right side of box; fallback when
// neither or both do. The join takes over that end, so the path keeps its point on the box
// however it went round.
int32_t XOnSide(const PathSegment& seg, const LinkRect& box, int32_t fallback) {
    const auto onSide = [&](int32_t x) { return x == box.left || x == box.right; };
    if (onSide(seg.x1) != onSide(seg.x2)) {
        return onSide(seg.x1) ? seg.x1 : seg.x2;
    }
    return fallback;
}

}  // namespace

void PathRepair::ReconnectAfterHorizontalDrag(int32_t level) {
    t_.bottom = level;
    if (next_ >= 0 && next_ == Last()) {
        HorizontalNextIsLast(level);
    } else if (prev_ <= 0) {
        HorizontalNearStart(level);
    } else {
        HorizontalGeneral(level);
    }
}

// Place 1: next is the stub into E. S and next follow the level, then the start side is mended.
void PathRepair::HorizontalNextIsLast(int32_t y) {
    if (!WithinE(y)) {
        S() = {t_.left, y, t_.right, y, kHorizontal, S().endFlag};
        if (AboveE(y) && prev_ < 0) {
            // S leaves B from its side: keep the side that S left from.
            S().x1 = t_.left == b_.left ? b_.left : b_.right;
        }
        At(next_).y1 = y;
        At(next_).y2 = AboveE(y) ? e_.top : e_.bottom;
    } else {
        S().y1 = S().y2 = y;
        if (prev_ >= 0) {
            const int32_t px = At(prev_).x1;
            S().x1 = px;
            S().x2 = px > e_.right ? e_.right : e_.left;
        }
        Remove(next_);
    }
    HorizontalStartSide(y);
}

void PathRepair::HorizontalStartSide(int32_t y) {
    const int32_t side = y < b_.top ? b_.top : b_.bottom;
    const bool prevIsStub = prev_ >= 0 && At(prev_).endFlag == 1;
    // Below E, a level equal to B's top or bottom counts as outside B.
    const bool outside = BelowE(y) ? (y <= b_.top || y >= b_.bottom) : OutsideB(y);
    if (prevIsStub && outside) {
        StretchStartStub(y, side);
    } else if (prevIsStub) {
        DropStartStub(y);
    } else if (prev_ >= 0) {
        PathSegment& p = At(prev_);
        const bool second = SecondEndAtLevel(p, t_.top, !WithinE(y) && p.y1 == b_.bottom);
        second ? p.SetSecond(S().First()) : p.SetFirst(S().First());
    } else {
        LeaveStartBoxWithoutStub(y, side);
    }
}

// The stub from B follows the level on B's side facing it.
void PathRepair::StretchStartStub(int32_t y, int32_t side) {
    PathSegment& stub = At(prev_);
    if (!BelowE(y)) {
        if (stub.y1 == side) {
            stub.y2 = y;
        } else if (stub.y2 == side) {
            stub.y1 = y;
        } else if (y < b_.top) {
            stub.y1 = y;
            stub.y2 = b_.top;
        } else {
            stub.y1 = b_.bottom;
            stub.y2 = y;
        }
    } else if (e_.bottom < b_.bottom) {
        if (stub.y1 == b_.bottom) {
            stub.SetSecond(S().First());
            stub.y1 = side;
        } else {
            stub.SetFirst(S().First());
            stub.y2 = side;
        }
    } else if (stub.y2 == b_.bottom) {
        stub.y1 = y;
        stub.y2 = side;
    } else {
        stub.y2 = y;
        stub.y1 = side;
    }
}

// The level lies within B's height: the stub goes and S meets a side of B.
void PathRepair::DropStartStub(int32_t y) {
    Remove(prev_);
    PathSegment& seg = S();
    if (AboveE(y)) {
        seg.x1 = seg.x2 >= CentreX(b_) ? b_.right : b_.left;
    } else if (BelowE(y)) {
        if (seg.x2 > b_.right) {
            (seg.x1 < seg.x2 ? seg.x1 : seg.x2) = b_.right;
        } else if (seg.x2 < b_.left) {
            (seg.x1 > seg.x2 ? seg.x1 : seg.x2) = b_.left;
        } else {
            // The far end lies over or under B: leave from the nearer side.
            seg.x1 = seg.x2 >= CentreX(b_) ? b_.right : b_.left;
        }
    } else if (seg.x2 == e_.left || seg.x1 == e_.left) {
        (seg.x2 == e_.left ? seg.x1 : seg.x2) = b_.right;
    } else if (seg.x2 == e_.right || seg.x1 == e_.right) {
        (seg.x2 == e_.right ? seg.x1 : seg.x2) = b_.left;
    }
}

// S was the first segment, leaving a side of B.
void PathRepair::LeaveStartBoxWithoutStub(int32_t y, int32_t side) {
    const int32_t cx = CentreX(b_);
    if (OutsideB(y)) {
        // A new stub from B's top or bottom at its centre up or down to the level.
        const PathSegment stub =
            WithinE(y) ? Vertical({cx, y}, {cx, side}, 1) : Vertical({cx, side}, {cx, y}, 1);
        Insert(s_, stub);
        prev_ = s_ - 1;
        S().x1 = cx;
        if (AboveE(y) && y < b_.top && next_ >= 0) {
            S().x2 = At(next_).x1;
        }
        if (WithinE(y)) {
            S().x2 = cx > e_.right ? e_.right : e_.left;
        }
        return;
    }
    if (WithinE(y)) {
        // S runs straight between the boxes, from the side of B it leaves.
        PathSegment& seg = S();
        if (seg.x1 == b_.left || seg.x2 == b_.left) {
            (seg.x1 == b_.left ? seg.x2 : seg.x1) = e_.right;
        } else if (seg.x1 == b_.right || seg.x2 == b_.right) {
            (seg.x1 == b_.right ? seg.x2 : seg.x1) = e_.left;
        }
    }
}

// Place 2: S is the first or second segment and next is not the last.
void PathRepair::HorizontalNearStart(int32_t y) {
    const int32_t oldLevel = t_.top;
    S().y1 = S().y2 = y;
    const int32_t side = y < b_.top ? b_.top : b_.bottom;
    const int32_t cx = CentreX(b_);
    int farEnd = 2;  // which end of S the end box's new stub would meet
    if (OutsideB(y) && oldLevel > b_.bottom) {
        if (prev_ >= 0) {
            PathSegment& p = At(prev_);
            if (p.y1 < p.y2) {
                p.y2 = y;
                p.y1 = side;
            } else {
                p.y1 = y;
            }
        } else {
            Insert(s_, Vertical({S().x2, y}, {S().x2, side}, 1));
            prev_ = s_ - 1;
        }
        if (next_ >= 0) {
            EndAtLevel(At(next_), oldLevel, true) = y;
        }
        farEnd = S().x1 == At(prev_).x1 ? 2 : 1;
    } else if (OutsideB(y)) {
        // S starts where the stub stands: at B's centre in every route, elsewhere after a drag.
        S().x1 = prev_ >= 0 ? At(prev_).x1 : cx;
        if (next_ >= 0) {
            S().x2 = At(next_).x1;
        }
        if (prev_ >= 0) {
            PathSegment& p = At(prev_);
            if (y > b_.bottom) {
                p.y1 = y;
                p.y2 = b_.bottom;
            } else if (p.y1 == b_.top) {
                p.y2 = y;
            } else {
                p.y1 = y;
                p.y2 = b_.top;
            }
        } else {
            Insert(s_, Vertical({cx, y}, {cx, side}, 1));
            prev_ = s_ - 1;
        }
        if (next_ >= 0) {
            EndAtLevel(At(next_), oldLevel, true) = y;
        }
    } else {
        if (prev_ >= 0) {
            Remove(prev_);
        }
        if (t_.left > t_.right) {
            S().x1 = b_.left;
        } else {
            S().x1 = b_.right;
            S().x2 = t_.right;
        }
        if (next_ >= 0) {
            if (At(next_).endFlag == 1) {
                At(next_).SetFirst(S().First());
            } else {
                EndAtLevel(At(next_), oldLevel, true) = y;
            }
        }
        const bool firstOnB = S().x1 == b_.left || S().x1 == b_.right;
        farEnd = firstOnB ? 2 : 1;
    }
    if (next_ < 0) {
        AddEndStubAfterFirstRows(y, farEnd);
    }
}

void PathRepair::AddEndStubAfterFirstRows(int32_t y, int farEnd) {
    if (WithinE(y)) {
        return;
    }
    const int32_t ecx = CentreX(e_);
    (farEnd == 1 ? S().x1 : S().x2) = ecx;
    Insert(s_ + 1, Vertical({ecx, y}, {ecx, AboveE(y) ? e_.top : e_.bottom}, 1));
    next_ = s_ + 1;
}

// Place 3: anywhere else.
void PathRepair::HorizontalGeneral(int32_t y) {
    const int32_t oldY2 = S().y2;  // S is not moved yet
    const bool isLast = s_ == Last();
    const bool rightToLeft = S().x2 < S().x1;
    int32_t x = t_.right;
    if (isLast) {
        x = !WithinE(y) ? CentreX(e_) : (rightToLeft ? e_.right : e_.left);
    }
    S() = {t_.left, y, x, y, kHorizontal, S().endFlag};
    if (next_ >= 0) {
        PathSegment& n = At(next_);
        EndAtLevel(n, oldY2, n.y1 != oldY2) = y;
    }
    if (isLast && !WithinE(y)) {
        Insert(s_ + 1, Vertical({x, y}, {x, AboveE(y) ? e_.top : e_.bottom}, 1));
        next_ = s_ + 1;
    }
    if (prev_ >= 0) {
        PathSegment& p = At(prev_);
        EndAtLevel(p, t_.top, p.endFlag == 1) = y;
        S().x1 = p.x1;
        S().x2 = p.x1 < e_.left ? e_.left : e_.right;
    }
    if (next_ >= 0) {
        S().x2 = At(next_).x1;
    }
}

void PathRepair::SimplifyAfterHorizontalDrag() {
    if (s_ < 0) {
        return;
    }
    const int32_t y = S().y1;
    if (next_ >= 0 && !At(next_).IsHorizontal() && At(next_).y1 == At(next_).y2) {
        JoinHorizontalTowardEnd(y);
    }
    if (prev_ >= 0 && !At(prev_).IsHorizontal() && At(prev_).y1 == At(prev_).y2) {
        JoinHorizontalTowardStart(y);
    }
}

// next is a vertical of no length: S joins the horizontal beyond it, which goes with next.
void PathRepair::JoinHorizontalTowardEnd(int32_t y) {
    const int n2 = Exists(next_ + 1) ? next_ + 1 : -1;
    const int n3 = Exists(next_ + 2) ? next_ + 2 : -1;
    if (n3 >= 0) {
        const PathSegment& far = At(n3);
        S().SetSecond(far.y2 == y ? far.Second() : far.First());
        if (prev_ >= 0) {
            S().x1 = At(prev_).x1;
        }
    } else if (n2 >= 0) {
        const PathSegment beyond = At(n2);
        PathSegment& seg = S();
        if (!WithinE(y)) {
            seg.SetFirst(t_.left == beyond.x2 ? beyond.First() : beyond.Second());
            if (prev_ >= 0) {
                seg.x2 = At(prev_).x1;
            }
        } else if (prev_ < 0) {
            if (seg.x1 == b_.left || seg.x2 == b_.left) {
                (seg.x1 == b_.left ? seg.x2 : seg.x1) =
                    XOnSide(beyond, e_, std::min(beyond.x1, beyond.x2));
            } else if (seg.x1 == b_.right || seg.x2 == b_.right) {
                (seg.x1 == b_.right ? seg.x2 : seg.x1) =
                    XOnSide(beyond, e_, std::max(beyond.x1, beyond.x2));
            }
        } else {
            const int32_t px = At(prev_).x1;
            int32_t& away = seg.x1 == px ? seg.x2 : seg.x1;
            if (px < e_.left) {
                away = e_.left;
            } else if (px > e_.right) {
                away = e_.right;
            } else {
                // prev comes down over or up under E: S cannot reach a side of E, so the path
                // keeps its way round through next and the segment beyond.
                return;
            }
        }
    }
    if (n2 >= 0) {
        Remove(n2);
    }
    Remove(next_);
}

// The same toward the start box across a prev of no length.
void PathRepair::JoinHorizontalTowardStart(int32_t y) {
    const int p2 = prev_ - 1;
    const int p3 = prev_ - 2;
    if (p3 >= 0 && At(p3).IsHorizontal()) {
        // Not a path of alternating segments: leave it as it is and tell the author.
        previousIsHorizontal_ = true;
        return;
    }
    if (p3 >= 0) {
        const PathSegment& far = At(p3);
        S().SetFirst(far.y2 == y ? far.Second() : far.First());
    } else if (p2 >= 0) {
        const PathSegment before = At(p2);
        PathSegment& seg = S();
        if (OutsideB(y)) {
            seg.SetFirst(t_.left == before.x2 ? before.First() : before.Second());
        } else if (next_ < 0) {
            if (seg.x1 == e_.left || seg.x2 == e_.left) {
                (seg.x1 == e_.left ? seg.x2 : seg.x1) =
                    XOnSide(before, b_, std::min(before.x1, before.x2));
            } else if (seg.x1 == e_.right || seg.x2 == e_.right) {
                (seg.x1 == e_.right ? seg.x2 : seg.x1) =
                    XOnSide(before, b_, std::max(before.x1, before.x2));
            }
        } else {
            const int32_t nx = At(next_).x1;
            int32_t& away = seg.x1 == nx ? seg.x2 : seg.x1;
            if (nx < b_.left) {
                away = b_.left;
            } else if (nx > b_.right) {
                away = b_.right;
            } else {
                return;  // next rises over or under B: keep the way round, as above
            }
        }
    }
    const int collapsed = prev_;
    Remove(collapsed);
    if (p2 >= 0) {
        Remove(p2);
    }
}

}  // namespace vpx::links::detail
