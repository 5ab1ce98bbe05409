// Crossing points between the connectors of different links, drawn as hops on the vertical one.
#pragma once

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

}  // namespace vpx::links
