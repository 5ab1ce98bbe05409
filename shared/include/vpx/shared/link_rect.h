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
