// Points and rectangles of the diagram: 32-bit signed client pixels of the view. The rectangle
// arithmetic is the class library's: a rectangle is empty when its width or its height is not
// positive, and an intersection that is empty comes back as the all-zero rectangle, so two
// rectangles that only touch have an empty intersection.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vpx {

struct LinkPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const LinkPoint&, const LinkPoint&) = default;
};

struct LinkRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const LinkRect&, const LinkRect&) = default;
};

// The diagram's code adds its coordinates in 32 bits: a centre or a handle sums two, a width or
// a route's choice subtracts one from another, and margins of a few pixels go on top (a route's
// clearance of 20, a self loop 50 above its box, scrolling up to about 5000). So every coordinate
// that comes in from outside (a document, pasted data) lies within plus or minus
// kCoordinateLimit: 2^28, over a thousand times the largest diagram anyone draws, and eight times
// below the type's limit, so that any sum or difference of up to seven coordinates with such
// margins still fits.
inline constexpr int32_t kCoordinateLimit = 1 << 28;

// How far the designer draws a link beyond the boxes it joins (20 for a route, 50 for a self
// loop), with ample room. Boxes keep this much further in than links, so that every path that the
// designer routes around a box it could open lies within kCoordinateLimit and opens again too.
inline constexpr int32_t kLinkReach = 1 << 10;
inline constexpr int32_t kBoxCoordinateLimit = kCoordinateLimit - kLinkReach;

// Returns true iff -limit <= v <= limit.
inline bool CoordinateWithin(int32_t v, int32_t limit) {
    return v >= -limit && v <= limit;
}

inline bool PointWithin(const LinkPoint& p, int32_t limit) {
    return CoordinateWithin(p.x, limit) && CoordinateWithin(p.y, limit);
}

inline bool RectWithin(const LinkRect& r, int32_t limit) {
    return CoordinateWithin(r.left, limit) && CoordinateWithin(r.top, limit) &&
           CoordinateWithin(r.right, limit) && CoordinateWithin(r.bottom, limit);
}

// Returns true iff the rectangle has no area (width or height zero or negative).
inline bool IsRectEmpty(const LinkRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Returns r with left <= right and top <= bottom.
inline LinkRect NormalizeRect(const LinkRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Returns the common area of a and b, or the all-zero rectangle when it is empty.
inline LinkRect IntersectRect(const LinkRect& a, const LinkRect& b) {
    LinkRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    return IsRectEmpty(r) ? LinkRect{} : r;
}

// Half of a + b truncated toward zero, computed without overflow: mid(-5, 0) = -2.
inline int32_t Mid(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}

inline int32_t CentreX(const LinkRect& r) {
    return Mid(r.left, r.right);
}
inline int32_t CentreY(const LinkRect& r) {
    return Mid(r.top, r.bottom);
}

}  // namespace vpx
