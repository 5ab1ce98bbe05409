// The rectangle tracker with which boxes are selected and dragged, as data and geometry: its
// handles, its hit test and the cursor it asks for. The view draws it and runs the drag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "vpx/ole/draw.h"
#include "vpx/shared/link_rect.h"

namespace vpx::editor {

// Tracker styles.
inline constexpr std::int32_t TrackerSolidLine = 1;
inline constexpr std::int32_t TrackerDottedLine = 2;
inline constexpr std::int32_t TrackerHatchedBorder = 4;
inline constexpr std::int32_t TrackerResizeInside = 8;
inline constexpr std::int32_t TrackerResizeOutside = 16;
inline constexpr std::int32_t TrackerHatchInside = 32;

// Hit codes: the eight handles (top-left, top-right, bottom-right, bottom-left, top, right,
// bottom, left), then the middle.
enum class TrackerHit {
    Nothing = -1,
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
    Top,
    Right,
    Bottom,
    Left,
    Middle
};

// Cursor resources of the box tracker.
inline constexpr std::int32_t CursorDiagonalDown = 30983;
inline constexpr std::int32_t CursorDiagonalUp = 30984;
inline constexpr std::int32_t CursorVertical = 30985;
inline constexpr std::int32_t CursorHorizontal = 30986;
inline constexpr std::int32_t CursorMove = 30987;
inline constexpr std::int32_t CursorHatchedMove = 30988;

struct BoxTracker {
    ole::Rect rect;
    std::int32_t style = 0;
    std::int32_t handleSize = 0;
    std::int32_t minWidth = 0;
    std::int32_t minHeight = 0;

    // The rectangle that the tracker covers, its outside handles included.
    ole::Rect TrueRect() const;
    // The square of one handle.
    ole::Rect HandleRect(TrackerHit handle) const;
    TrackerHit HitTest(LinkPoint p) const;
    // The cursor resource for the mouse at p over the client area; nullopt: the standard arrow
    // (outside the tracker), or no cursor at all when handled is false.
    struct Cursor {
        bool handled = false;
        std::optional<std::int32_t> resource;
    };
    Cursor CursorAt(LinkPoint p) const;
    // The rectangle after dragging handle `hit` by (dx, dy) from start, kept at least the
    // minimum size.
    ole::Rect Dragged(const ole::Rect& start, TrackerHit hit, std::int32_t dx,
                      std::int32_t dy) const;
};

}  // namespace vpx::editor
