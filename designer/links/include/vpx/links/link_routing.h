// Routing of links between their boxes, the default route of a new link, the rectangles
// derived from a path and the side codes read back from a path.
#pragma once

#include <optional>
#include <span>

#include "vpx/links/route_plans.h"
#include "vpx/links/routed_link.h"

namespace vpx::links {

// Replaces the segments of path by those of plan: orientations alternate from the start side
// (vertical first for the bottom and top sides), end flags are 1 on the first and last segment.
void BuildRouteSegments(LinkSegmentList& path, const RoutePlan& plan, int32_t startSide);

// Routes link between end and start for the given placement, by its route code; a route of the
// tables that would run through one of the boxes is replaced by a clear one (ClearOfBoxes). A
// missing box or an invalid code (a self loop) builds nothing. Then, unless it is a self loop, the
// link's rectangle becomes the bounding rectangle of its path, and the listener hands the path to
// the link's control (twice for code 11, whose case sends it once more itself).
void RouteLink(RoutedLink& link, Placement placement, const LinkRect* end, const LinkRect* start,
               RouteListener& listener);

// Routes again every link that leaves box (`leaving`, in list order), then every link that
// enters it (`entering`).
void RerouteLinksOfBox(const LinkRect& box, std::span<RoutedLink* const> leaving,
                       std::span<RoutedLink* const> entering, RouteListener& listener);

// Route D between the link's boxes, whatever their placement, unless D would run through one
// of them: then the route that RouteLink builds for code 11 (the sides of a new link). Nothing
// when a box is missing.
void BuildDefaultRoute(RoutedLink& link);

// The smallest rectangle that holds the end points of the first and the last segment; nothing
// for an empty path.
std::optional<LinkRect> GetRouteEndsRect(const LinkSegmentList& path);

// The bounding rectangle of every segment; (999999, 999999, -999999, -999999) for an empty path.
LinkRect GetRouteBoundingRect(const LinkSegmentList& path);

// Appends to path a copy of each segment of source (end flag, orientation, points, tracker
// rectangle). Crossings and the fields left unset here are not copied.
void CopyRouteSegments(LinkSegmentList& path, const LinkSegmentList& source);

// The side of box that segment leaves from or arrives at: top when both ends lie at or above
// its top, bottom when both lie at or below its bottom, else left or right when an end lies on
// that side's x; nothing when none holds.
std::optional<int32_t> SideOfSegment(const LinkSegment& segment, const LinkRect& box);

// Writes the side of the link's start box found for segment (normally the first) to the link
// and its path; nothing when the box is missing or no side is found.
void ComputeStartSide(const LinkSegment* segment, RoutedLink& link);
// The same for the end box (normally with the last segment).
void ComputeEndSide(const LinkSegment* segment, RoutedLink& link);

// Both of the above with the path's first and last segment.
void ComputeSides(RoutedLink& link);

}  // namespace vpx::links
