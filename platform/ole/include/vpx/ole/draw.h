// What a control draws with. The host gives a control a DrawContext over its own device (a wx
// device context in the programs, a recorder in tests), so controls need no window to draw.
#pragma once

#include <cstdint>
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

struct Font {
    std::string face;         // empty: the context's current font
    std::int32_t height = 0;  // pixels
    std::int32_t weight = 400;
};

enum TextFlags : unsigned {
    TextLeftTop = 0,
    TextWordBreak = 0x10,
    TextNoPrefix = 0x800,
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
};

}  // namespace vpx::ole
