// The routes between two boxes: for a route code (start side x 10 + end side) and the placement
// of the end box beside the start box, which named route is taken, and the points of each
// named route and variant with the segments stored in reverse.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "vpx/shared/link_rect.h"

namespace vpx::links {

// Clearance kept around the boxes by every route.
inline constexpr int32_t kClearance = 20;

enum class Placement : int32_t {
    EndRight = 4344979,     // the end box lies wholly right of the start box
    EndLeft = 4344450,      // wholly left
    Overlapping = 4344841,  // their x ranges overlap or touch
};

// Where end lies beside start.
Placement ClassifyBoxPlacement(const LinkRect& end, const LinkRect& start);

enum class RouteId {
    None,
    D,
    R11a,
    R11b,
    R12a,
    R12b,
    R12c,
    R12d,
    R12e,
    R13a,
    R13b,
    R13c,
    R14a,
    R14b,
    R14c,
    R14d,
    R14e,
    R21a,
    R21b,
    R22a,
    R22b,
    R22c,
    R23a,
    R23b,
    R24a,
    R24b,
    R24c,
    R31a,
    R31b,
    R32a,
    R32b,
    R33a,
    R33b,
    R33c,
    R34a,
    R34b,
    R41a,
    R41b,
    R42a,
    R42b,
    R43a,
    R43b,
    R44a,
    R44b,
};

// "11a", "D", ...; "none" for RouteId::None.
const char* RouteName(RouteId id);

// Returns true iff code is one of the sixteen route codes 11-14, 21-24, 31-34, 41-44.
bool IsValidRouteCode(int32_t code);

// The route that the code's case chooses for this placement; None for an invalid code.
RouteId SelectRoute(int32_t code, Placement placement, const LinkRect& end, const LinkRect& start);

// A route's points P0 ... Pn; segment k (1 ... n) joins P(k-1) and Pk and is stored from Pk to
// P(k-1) when it is listed as reversed.
struct RoutePlan {
    std::array<LinkPoint, 6> points{};
    int32_t count = 0;      // number of points (segments + 1)
    uint32_t reversed = 0;  // bit k set: segment k is stored reversed

    std::span<const LinkPoint> Points() const { return {points.data(), std::size_t(count)}; }
    int32_t SegmentCount() const { return count > 0 ? count - 1 : 0; }
    bool IsReversed(int32_t k) const { return (reversed >> k) & 1U; }
};

// The points of route id between end and start, by the route's first matching variant; an
// empty plan for RouteId::None.
RoutePlan PlanRoute(RouteId id, const LinkRect& end, const LinkRect& start);

// Returns true iff no segment of plan runs through the inside of either box.
bool RunsClearOfBoxes(const RoutePlan& plan, const LinkRect& end, const LinkRect& start);

// The plan when it runs clear of the inside of both boxes. Otherwise the route between the same
// two sides of code (start side x 10 + end side) with the fewest segments, then the shortest,
// that leaves and enters its boxes at the middle of their sides, runs at least the clearance out
// from each, through neither box and along no box's edge; the plan itself when there is none (boxes
// that touch or nearly touch). Its segments are stored forward.
RoutePlan ClearOfBoxes(const RoutePlan& plan, int32_t code, const LinkRect& end,
                       const LinkRect& start);

// What routing builds for a link of code between its boxes: the route that the code's case
// chooses for the placement, replaced by ClearOfBoxes where it runs through a box. An empty
// plan for an invalid code.
RoutePlan PlanLinkRoute(int32_t code, Placement placement, const LinkRect& end,
                        const LinkRect& start);

}  // namespace vpx::links
