/*
 * Finds where one link's segments cross those of other links and records each crossing point on
 * the vertical segment of the crossing pair. FindLinkCrossings clears the link's own crossing
 * lists first. It skips null links, the link itself, self loops and links whose normalized
 * rectangles do not overlap. It then tests every segment of the link against every segment of each
 * remaining link.
 */
#include "vpx/links/link_crossings.h"

#include <algorithm>

namespace vpx::links {

namespace {

// Returns true iff value lies strictly between a and b, in either order.
bool StrictlyBetween(int32_t value, int32_t a, int32_t b) {
    return value > std::min(a, b) && value < std::max(a, b);
}

std::optional<LinkPoint> HorizontalCrossesVertical(const LinkSegment& h, const LinkSegment& v) {
    // Both tests are strict, so a T-junction or a touch at a segment's end is not a crossing.
    if (StrictlyBetween(v.x1, h.x1, h.x2) && StrictlyBetween(h.y1, v.y1, v.y2)) {
        return LinkPoint{v.x1, h.y1};
    }
    return std::nullopt;
}

void AddCrossing(LinkSegment& vertical, LinkPoint point) {
    vertical.crossings->push_back(point);
    vertical.hasCrossings = 1;
}

}  // namespace

// Only a horizontal against a non-horizontal pair can cross here; two parallel segments give no
// point even when they overlap.
std::optional<LinkPoint> CrossingPoint(const LinkSegment& a, const LinkSegment& b) {
    if (a.IsHorizontal() && !b.IsHorizontal()) {
        return HorizontalCrossesVertical(a, b);
    }
    if (!a.IsHorizontal() && b.IsHorizontal()) {
        return HorizontalCrossesVertical(b, a);
    }
    return std::nullopt;
}

void FindLinkCrossings(RoutedLink& link, std::span<RoutedLink* const> links) {
    for (auto& segment : link.Path().Segments()) {
        segment->ClearCrossings();
    }
    const LinkRect own = NormalizeRect(link.Rect());
    for (RoutedLink* other : links) {
        if (other == nullptr || other == &link || other->IsSelfLoop()) {
            continue;
        }
        if (IsRectEmpty(IntersectRect(own, NormalizeRect(other->Rect())))) {
            continue;
        }
        for (auto& a : link.Path().Segments()) {
            for (auto& b : other->Path().Segments()) {
                if (const auto point = CrossingPoint(*a, *b)) {
                    // The point goes to whichever segment of the pair is vertical, so the other
                    // link's segments can gain points that this call did not clear.
                    AddCrossing(b->IsHorizontal() ? *a : *b, *point);
                }
            }
        }
    }
}

}  // namespace vpx::links
