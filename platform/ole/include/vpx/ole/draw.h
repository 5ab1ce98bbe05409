// What a control draws with. The host gives a control a DrawContext over its own device (a wx
// device context in the programs, a recorder in tests), so controls need no window to draw.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vpx::ole {

// A rectangle in the host's client pixels; right and bottom are exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    Rect Inset(std::int32_t by) const { return {left + by, top + by, right - by, bottom - by}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // From a 0x00BBGGRR colour reference.
    static constexpr Colour FromColorRef(std::uint32_t ref) {
        return {static_cast<std::uint8_t>(ref & 0xFF), static_cast<std::uint8_t>((ref >> 8) & 0xFF),
                static_cast<std::uint8_t>((ref >> 16) & 0xFF)};
    }
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A solid pen.
struct Pen {
    Colour colour;
    std::int32_t width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Font {
    std::string face;         // empty: the context's current font
    std::int32_t height = 0;  // pixels
    std::int32_t weight = 400;
};

enum TextFlags : unsigned {
    TextLeftTop = 0,
    TextWordBreak = 0x10,
    TextNoPrefix = 0x800,
    // A box's label: drawn whole over the rect's first two lines of the context's font, on a
    // second line or in smaller type (down to half its size) where one line is too narrow, and
    // cut with an ellipsis only where even that cannot hold it (FitLabel).
    TextShrinkToFit = 0x10000,
};

class DrawContext {
  public:
    virtual ~DrawContext() = default;
    virtual void FillRect(const Rect& rect, Colour colour) = 0;
    // A one-pixel frame just inside the rectangle.
    virtual void FrameRect(const Rect& rect, Colour colour) = 0;
    // A raised-outer, sunken-inner edge on all four sides.
    virtual void DrawBumpEdge(const Rect& rect) = 0;
    // Text clipped to rect, left and top aligned; with TextWordBreak it wraps at words and
    // honours '\n'. font null: the context's current font.
    virtual void DrawText(const Rect& rect, std::string_view text, const Font* font, Colour colour,
                          unsigned flags) = 0;

    // Line drawing in the manner of a device context, with a current pen (a black one-pixel pen
    // until one is selected) and a current position.
    // Selects pen and returns the pen selected before, for restoring it.
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual void MoveTo(Point to) = 0;
    // A line from the current position to `to`, not including `to`; the position becomes `to`.
    virtual void LineTo(Point to) = 0;
    virtual void SetPixel(Point at, Colour colour) = 0;
    // A counter-clockwise arc of the ellipse inscribed in box, from the direction of `from` to
    // the direction of `to` seen from the box's centre; the current position is unchanged.
    virtual void Arc(const Rect& box, Point from, Point to) = 0;
    // As Arc, after a line from the current position to the arc's start; the position ends at
    // the arc's end.
    virtual void ArcTo(const Rect& box, Point from, Point to) = 0;
    // Fills the polygon (winding rule) with a solid brush, without an outline.
    virtual void FillPolygon(std::span<const Point> corners, Colour colour) = 0;
};

// Where the ray from the centre of the ellipse inscribed in box towards `toward` meets the
// ellipse (the start and end points of Arc and ArcTo). The centre itself for a point at it.
Point EllipsePoint(const Rect& box, Point toward);

}  // namespace vpx::ole
