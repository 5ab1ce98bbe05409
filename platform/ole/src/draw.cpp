/*
 * Finds where the ray from a box's centre toward a point meets the ellipse inscribed in that box,
 * rounded; a flat box or a point at the centre gives the centre.
 */
#include <cmath>

#include "vpx/ole/draw.h"

namespace vpx::ole {

Point EllipsePoint(const Rect& box, Point toward) {
    const double cx = (static_cast<double>(box.left) + box.right) / 2.0;
    const double cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
    const double a = std::abs(static_cast<double>(box.right) - box.left) / 2.0;
    const double b = std::abs(static_cast<double>(box.bottom) - box.top) / 2.0;
    const double dx = toward.x - cx;
    const double dy = toward.y - cy;
    if (a == 0.0 || b == 0.0 || (dx == 0.0 && dy == 0.0)) {
        return {static_cast<std::int32_t>(std::lround(cx)),
                static_cast<std::int32_t>(std::lround(cy))};
    }
    // For box 0,0,20,10 toward (30,5): a=10, b=5, dx=20, dy=0, t=0.5, giving (20,5).
    const double t = 1.0 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
    return {static_cast<std::int32_t>(std::lround(cx + t * dx)),
            static_cast<std::int32_t>(std::lround(cy + t * dy))};
}

}  // namespace vpx::ole
