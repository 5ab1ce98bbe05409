// Invariant checks of a connector path: the segment drag refuses a result that breaks them, and
// tests run them over many generated routes and drags.
#pragma once

#include <optional>
#include <string>

#include "vpx/links/segment_drag.h"

namespace vpx::links {

// Returns true iff p lies on the outline of box.
bool OnBoxOutline(LinkPoint p, const LinkRect& box);

// Returns true iff p lies on the given side of box (side code 1 bottom ... 4 left).
bool OnBoxSide(LinkPoint p, const LinkRect& box, int32_t side);

// Describes the first broken invariant of a connector from startBox to endBox, or nothing when
// it holds: at least one segment; each segment axis-parallel as its orientation says;
// orientations alternate; each segment shares an end point with the next one; end flag 1 on the
// first and the last segment and 0 between; the free end of
// the first segment lies on the start box's outline and the second end point of the last
// segment on the end box's outline.
std::optional<std::string> CheckConnector(const SegmentPath& path, const LinkRect& startBox,
                                          const LinkRect& endBox);

// Returns true iff the segment from a to b (horizontal or vertical) meets the inside of box, not
// only its outline.
bool SegmentRunsThroughBox(LinkPoint a, LinkPoint b, const LinkRect& box);

// Describes the first segment of path that runs through the inside of box (not along or onto
// its outline), or nothing.
std::optional<std::string> RunsThroughBox(const SegmentPath& path, const LinkRect& box);

// Returns true iff the segment from a to b (horizontal or vertical) lies on one of box's edges
// for more than a point: a vertical at the box's left or right x, or a horizontal at its top or
// bottom y, that overlaps the box's span on the other axis.
bool SegmentRunsAlongBox(LinkPoint a, LinkPoint b, const LinkRect& box);

// Describes the first segment of path that runs along an edge of box, or nothing.
std::optional<std::string> RunsAlongBox(const SegmentPath& path, const LinkRect& box);

std::string Describe(const SegmentPath& path);

}  // namespace vpx::links
