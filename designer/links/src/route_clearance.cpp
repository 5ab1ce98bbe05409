// A route of the tables that runs through one of its boxes is replaced by one between the same
// two sides that keeps the clearance where it leaves and enters the boxes and runs through
// neither box nor along an edge of one. The replacement is searched over the few levels that the
// tables themselves use: the clearance outside each box edge and the middle of a gap wide enough
// for it on both sides.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "vpx/links/path_check.h"
#include "vpx/links/route_plans.h"
#include "vpx/shared/link_segment.h"

namespace vpx::links {

namespace {

constexpr int32_t c = kClearance;

bool VerticalSide(int32_t side) {
    return side == kSideBottom || side == kSideTop;
}

// The point in the middle of a box side, where every route leaves or arrives.
LinkPoint SidePoint(const LinkRect& box, int32_t side) {
    switch (side) {
        case kSideBottom:
            return {CentreX(box), box.bottom};
        case kSideTop:
            return {CentreX(box), box.top};
        case kSideRight:
            return {box.right, CentreY(box)};
        default:
            return {box.left, CentreY(box)};
    }
}

// How far `to` lies out from the side of the box that `from` is on (negative: back inward).
int32_t Outward(LinkPoint from, LinkPoint to, int32_t side) {
    switch (side) {
        case kSideBottom:
            return to.y - from.y;
        case kSideTop:
            return from.y - to.y;
        case kSideRight:
            return to.x - from.x;
        default:
            return from.x - to.x;
    }
}

// Levels a middle segment may take on one axis: the clearance outside every edge of both boxes
// and beyond both, and the middle of each gap between them that leaves the clearance either side.
std::vector<int32_t> Levels(int32_t sLow, int32_t sHigh, int32_t eLow, int32_t eHigh) {
    std::vector<int32_t> levels{sLow - c,
                                sHigh + c,
                                eLow - c,
                                eHigh + c,
                                std::min(sLow, eLow) - c,
                                std::max(sHigh, eHigh) + c};
    if (eLow - sHigh >= 2 * c) {
        levels.push_back(Mid(sHigh, eLow));
    }
    if (sLow - eHigh >= 2 * c) {
        levels.push_back(Mid(eHigh, sLow));
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

struct Search {
    const LinkRect& start;
    const LinkRect& end;
    int32_t startSide;
    int32_t endSide;
    LinkPoint first;
    LinkPoint last;
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    RoutePlan best{};
    int64_t bestLength = std::numeric_limits<int64_t>::max();

    // The route of n segments whose middle segments lie at the given levels (segment k + 1 at
    // levels[k - 1]); kept when it is sound and shorter than the best so far.
    void Try(int32_t n, const std::array<int32_t, 3>& levels) {
        RoutePlan plan;
        plan.points[0] = first;
        bool vertical = VerticalSide(startSide);
        int32_t x = first.x;
        int32_t y = first.y;
        for (int32_t k = 1; k < n; ++k) {
            // Segment k + 1 turns off segment k at its level.
            const int32_t level = k + 1 == n ? (vertical ? last.y : last.x) : levels[k - 1];
            (vertical ? y : x) = level;
            plan.points[k] = {x, y};
            vertical = !vertical;
        }
        plan.points[n] = last;
        plan.count = n + 1;
        int64_t length = 0;
        for (int32_t k = 1; k <= n; ++k) {
            const LinkPoint a = plan.points[k - 1];
            const LinkPoint b = plan.points[k];
            // A level on a box's edge would draw the link over the box's outline.
            if (a == b || (a.x != b.x && a.y != b.y) || SegmentRunsThroughBox(a, b, start) ||
                SegmentRunsThroughBox(a, b, end) || SegmentRunsAlongBox(a, b, start) ||
                SegmentRunsAlongBox(a, b, end)) {
                return;
            }
            length += std::abs(int64_t{b.x} - a.x) + std::abs(int64_t{b.y} - a.y);
        }
        if (Outward(first, plan.points[1], startSide) < c ||
            Outward(last, plan.points[n - 1], endSide) < c || length >= bestLength) {
            return;
        }
        best = plan;
        bestLength = length;
    }

    // Every route of n segments over the candidate levels of its middle segments.
    void TryAll(int32_t n) {
        const bool secondVertical = !VerticalSide(startSide);
        const auto& l1 = secondVertical ? xs : ys;
        const auto& l2 = secondVertical ? ys : xs;
        const std::vector<int32_t> none{0};
        for (int32_t a : n > 2 ? l1 : none) {
            for (int32_t b : n > 3 ? l2 : none) {
                for (int32_t d : n > 4 ? l1 : none) {
                    Try(n, {a, b, d});
                }
            }
        }
    }
};

}  // namespace

bool RunsClearOfBoxes(const RoutePlan& plan, const LinkRect& end, const LinkRect& start) {
    for (int32_t k = 1; k < plan.count; ++k) {
        const LinkPoint a = plan.points[k - 1];
        const LinkPoint b = plan.points[k];
        if (SegmentRunsThroughBox(a, b, start) || SegmentRunsThroughBox(a, b, end)) {
            return false;
        }
    }
    return true;
}

RoutePlan ClearOfBoxes(const RoutePlan& plan, int32_t code, const LinkRect& end,
                       const LinkRect& start) {
    if (!IsValidRouteCode(code) || RunsClearOfBoxes(plan, end, start)) {
        return plan;
    }
    const int32_t startSide = code / 10;
    const int32_t endSide = code % 10;
    Search search{start,
                  end,
                  startSide,
                  endSide,
                  SidePoint(start, startSide),
                  SidePoint(end, endSide),
                  Levels(start.left, start.right, end.left, end.right),
                  Levels(start.top, start.bottom, end.top, end.bottom)};
    // Two sides on the same axis take an odd number of segments, else an even one; the fewest
    // that can run clear are taken.
    const int32_t fewest = VerticalSide(startSide) == VerticalSide(endSide) ? 3 : 2;
    for (int32_t n = fewest; n <= 5 && search.best.count == 0; n += 2) {
        search.TryAll(n);
    }
    return search.best.count > 0 ? search.best : plan;
}

RoutePlan PlanLinkRoute(int32_t code, Placement placement, const LinkRect& end,
                        const LinkRect& start) {
    return ClearOfBoxes(PlanRoute(SelectRoute(code, placement, end, start), end, start), code, end,
                        start);
}

}  // namespace vpx::links
