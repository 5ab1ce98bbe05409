// Crossing points between the connectors of different links, drawn as hops on the vertical one.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "vpx/links/routed_link.h"

namespace vpx::links {

// The point where segment a crosses segment b, if they cross: one horizontal and one vertical,
// each passing strictly between the other's ends. Segments that only touch do not cross.
std::optional<LinkPoint> CrossingPoint(const LinkSegment& a, const LinkSegment& b);

// Recomputes the crossings of link against every other link of the diagram (`links`, in
// diagram order; the link itself and self loops are skipped, and so are links whose rectangles
// do not overlap). The link's own crossing lists are cleared first; each crossing point is
// appended to the vertical segment of the pair, which may belong to the other link. The other
// links' earlier points are left as they are until their own pass.
void FindLinkCrossings(RoutedLink& link, std::span<RoutedLink* const> links);

// Points that the passes of the links after a vertical's own append to its list once more: the
// list's last `count` points, appended again in their order.
struct LaterPoints {
    CrossingList* list = nullptr;
    uint32_t count = 0;
    const LinkSegmentList* path = nullptr;  // whose segment holds the list
};

// Gives each link of `links` that is not a self loop (in diagram order, each listed once) the
// lists that its own FindLinkCrossings pass leaves it, in one sweep instead of link against
// link, and returns what the passes of the later links append to them (RepeatLaterPoints).
std::vector<LaterPoints> SweepOwnPasses(std::span<RoutedLink* const> links);

// The same for the verticals of `links` that meet one of `regions` only (a point of the segment
// inside one, right and bottom exclusive): their lists are found again against every
// horizontal of `links`, the other lists are left as they are. Returns every vertical so given
// its lists, with the count of its later points (which may be none).
std::vector<LaterPoints> SweepOwnPassesWithin(std::span<RoutedLink* const> links,
                                              std::span<const LinkRect> regions);

// Appends the later passes' points, so that every list ends as after the last pass. The lists
// must be as SweepOwnPasses left them.
void RepeatLaterPoints(std::span<const LaterPoints> later);

// Both steps at once.
void FindAllLinkCrossings(std::span<RoutedLink* const> links);

}  // namespace vpx::links
