// The few drawing calls that the link geometry needs. The view implements it over its device
// context, the link control over the draw context its host gives it, tests with a recorder.
#pragma once

#include <cstdint>
#include <span>

#include "vpx/shared/link_rect.h"

namespace vpx::links {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kArrowRed{128, 0, 0};

// A solid pen.
struct Pen {
    Rgb colour;
    int32_t width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

class LinkPainter {
  public:
    virtual ~LinkPainter() = default;
    // Selects pen and returns the pen that was selected before, for restoring it.
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual void MoveTo(LinkPoint to) = 0;
    // A line from the current position to `to` (not including `to`); the current position
    // becomes `to`.
    virtual void LineTo(LinkPoint to) = 0;
    virtual void SetPixel(LinkPoint at, Rgb colour) = 0;
    // A counter-clockwise arc of the ellipse inscribed in box, from the direction of `from` to
    // the direction of `to`, seen from the box's centre. The current position is unchanged.
    virtual void Arc(const LinkRect& box, LinkPoint from, LinkPoint to) = 0;
    // As Arc, but first a line from the current position to the arc's start; the current
    // position ends at the arc's end.
    virtual void ArcTo(const LinkRect& box, LinkPoint from, LinkPoint to) = 0;
    // Fills the polygon (winding rule) with a solid brush; draws no outline.
    virtual void FillPolygon(std::span<const LinkPoint> corners, Rgb colour) = 0;
};

}  // namespace vpx::links
