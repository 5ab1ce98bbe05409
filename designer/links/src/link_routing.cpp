/*
 * Turns route plans into stored link segments and keeps a link's path, rectangle and side numbers
 * in step with its boxes. RouteLink joins the start and end sides into a two-digit code, gets the
 * points from PlanLinkRoute and passes them to BuildRouteSegments, which writes alternating
 * vertical and horizontal segments. RerouteLinksOfBox runs RouteLink for each link attached to one
 * box, and the listener is notified after each reroute. ComputeSides reads the sides back from the
 * first and last segments of an existing path.
 */
#include "vpx/links/link_routing.h"

#include <algorithm>

namespace vpx::links {

namespace {

// Starting value for an inverted rectangle, so an empty path yields left and top kFar with right
// and bottom -kFar.
constexpr int32_t kFar = 999999;

bool StartsVertical(int32_t startSide) {
    return startSide == kSideBottom || startSide == kSideTop;
}

void IncludePoint(LinkRect& r, LinkPoint p) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
}

}  // namespace

// Segment k joins points k-1 and k, and orientation alternates from the start side's axis. For
// example, a four-point plan from the bottom side gives V with flag 1, H with flag 0, then V with
// flag 1, and a two-point plan gives one segment with flag 1.
void BuildRouteSegments(LinkSegmentList& path, const RoutePlan& plan, int32_t startSide) {
    path.Clear();
    const int32_t n = plan.SegmentCount();
    bool vertical = StartsVertical(startSide);
    for (int32_t k = 1; k <= n; ++k) {
        LinkPoint from = plan.points[k - 1];
        LinkPoint to = plan.points[k];
        // A reversed segment is stored from its later point back to its earlier one.
        if (plan.IsReversed(k)) {
            std::swap(from, to);
        }
        const int32_t endFlag = (k == 1 || k == n) ? 1 : 0;
        path.AddSegment(from.x, from.y, to.x, to.y, vertical ? kVertical : kHorizontal, endFlag);
        vertical = !vertical;
    }
}

void RouteLink(RoutedLink& link, Placement placement, const LinkRect* end, const LinkRect* start,
               RouteListener& listener) {
    // Start side 1 with end side 2 gives code 12.
    const int32_t code = link.StartSide() * 10 + link.EndSide();
    if (IsValidRouteCode(code)) {
        // With either box missing, the old path stays, but the trackers, rect and connector list
        // are still refreshed.
        if (end != nullptr && start != nullptr) {
            BuildRouteSegments(link.Path(), PlanLinkRoute(code, placement, *end, *start),
                               link.StartSide());
        }
        // For code 11, the connector list is notified here before the trackers and again at the
        // end.
        if (code == 11) {
            listener.UpdateConnectorList(link);
        }
        listener.RefreshTrackers(link);
    }
    if (!link.IsSelfLoop()) {
        link.SetRect(GetRouteBoundingRect(link.Path()));
    }
    listener.UpdateConnectorList(link);
}

void RerouteLinksOfBox(const LinkRect& box, std::span<RoutedLink* const> leaving,
                       std::span<RoutedLink* const> entering, RouteListener& listener) {
    // A leaving link has this box as its start box, and an entering link has it as its end box. If
    // the other box is absent, the placement is Overlapping and RouteLink keeps the path.
    for (RoutedLink* link : leaving) {
        const LinkRect* end = link->EndBox();
        const Placement placement =
            end != nullptr ? ClassifyBoxPlacement(*end, box) : Placement::Overlapping;
        RouteLink(*link, placement, end, &box, listener);
    }
    for (RoutedLink* link : entering) {
        const LinkRect* start = link->StartBox();
        const Placement placement =
            start != nullptr ? ClassifyBoxPlacement(box, *start) : Placement::Overlapping;
        RouteLink(*link, placement, &box, start, listener);
    }
}

// Needs both boxes. The path is built as if from the bottom side, so segment 1 is vertical,
// matching D's points.
void BuildDefaultRoute(RoutedLink& link) {
    if (link.StartBox() == nullptr || link.EndBox() == nullptr) {
        return;
    }
    const LinkRect& end = *link.EndBox();
    const LinkRect& start = *link.StartBox();
    RoutePlan plan = PlanRoute(RouteId::D, end, start);
    if (!RunsClearOfBoxes(plan, end, start)) {
        // Where D would cross a box, the link starts out as its first re-route would leave it.
        plan = PlanLinkRoute(11, ClassifyBoxPlacement(end, start), end, start);
    }
    BuildRouteSegments(link.Path(), plan, kSideBottom);
}

std::optional<LinkRect> GetRouteEndsRect(const LinkSegmentList& path) {
    if (path.Empty()) {
        return std::nullopt;
    }
    // Only both ends of the first and last segments are covered, so a middle segment that runs
    // further out lies outside this rect.
    const LinkSegment& first = *path.Segments().front();
    const LinkSegment& last = *path.Segments().back();
    LinkRect r{first.x1, first.y1, first.x1, first.y1};
    IncludePoint(r, first.Second());
    IncludePoint(r, last.First());
    IncludePoint(r, last.Second());
    return r;
}

LinkRect GetRouteBoundingRect(const LinkSegmentList& path) {
    LinkRect r{kFar, kFar, -kFar, -kFar};
    for (const auto& segment : path.Segments()) {
        IncludePoint(r, segment->First());
        IncludePoint(r, segment->Second());
    }
    return r;
}

// Appends to path without clearing it first.
void CopyRouteSegments(LinkSegmentList& path, const LinkSegmentList& source) {
    for (const auto& from : source.Segments()) {
        path.AddSegment(from->x1, from->y1, from->x2, from->y2, from->orientation, from->endFlag);
    }
}

std::optional<int32_t> SideOfSegment(const LinkSegment& s, const LinkRect& box) {
    // The tests run in this order, so a segment at or above the top counts as top even when it
    // touches a side edge. Left and right need an end exactly on that edge.
    if (s.y1 <= box.top && s.y2 <= box.top) {
        return kSideTop;
    }
    if (s.y1 >= box.bottom && s.y2 >= box.bottom) {
        return kSideBottom;
    }
    if (s.x1 == box.left || s.x2 == box.left) {
        return kSideLeft;
    }
    if (s.x1 == box.right || s.x2 == box.right) {
        return kSideRight;
    }
    return std::nullopt;
}

void ComputeStartSide(const LinkSegment* segment, RoutedLink& link) {
    if (segment == nullptr || link.StartBox() == nullptr) {
        return;
    }
    if (const auto side = SideOfSegment(*segment, *link.StartBox())) {
        link.SetStartSide(*side);
    }
}

void ComputeEndSide(const LinkSegment* segment, RoutedLink& link) {
    if (segment == nullptr || link.EndBox() == nullptr) {
        return;
    }
    if (const auto side = SideOfSegment(*segment, *link.EndBox())) {
        link.SetEndSide(*side);
    }
}

// A one-segment path sets both sides from that segment, and a side stays unchanged when
// SideOfSegment finds none.
void ComputeSides(RoutedLink& link) {
    const auto& segments = link.Path().Segments();
    if (segments.empty()) {
        return;
    }
    ComputeStartSide(segments.front().get(), link);
    ComputeEndSide(segments.back().get(), link);
}

}  // namespace vpx::links
