// Crossing points between the connectors of different links, drawn as hops on the vertical one.
#pragma once

#include <functional>
#include <optional>
#include <span>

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

// The crossings of the whole diagram, as the view's paint finds them: the same lists, in the
// same order, as FindLinkCrossings run for each link of `links` that is not a self loop, in
// diagram order (each link listed once), but found in one sweep instead of link against link.
// After each link's pass, passDone (when given) is called with the link; the view draws the
// link there and sees its lists, and those of the links before it, as that pass leaves them
// (the lists of the links after it are already filled for their own pass).
void FindAllLinkCrossings(std::span<RoutedLink* const> links,
                          const std::function<void(RoutedLink&)>& passDone = nullptr);

}  // namespace vpx::links
