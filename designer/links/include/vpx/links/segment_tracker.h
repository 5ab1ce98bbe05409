// What a segment's selection tracker offers: one handle (the bottom-middle handle of a
// horizontal segment, the left-middle one of a vertical segment) and the resize cursor shown
// over a handle.
#pragma once

#include <cstdint>
#include <optional>

namespace vpx::links {

// Handle numbers of the rectangle tracker.
enum TrackerHandle : int32_t {
    kHandleTopLeft = 0,
    kHandleTopRight = 1,
    kHandleBottomRight = 2,
    kHandleBottomLeft = 3,
    kHandleTop = 4,
    kHandleRight = 5,
    kHandleBottom = 6,
    kHandleLeft = 7,
    kHandleMiddle = 8,
    kHandleMiddleOutside = 9,
};

inline constexpr int32_t kHitTestClient = 1;         // the mouse is over the client area
inline constexpr int32_t kTrackerHatchedBorder = 4;  // tracker style bit

// Cursor resources of the program.
inline constexpr int32_t kCursorNorthWestSouthEast = 30983;
inline constexpr int32_t kCursorNorthEastSouthWest = 30984;
inline constexpr int32_t kCursorNorthSouth = 30985;
inline constexpr int32_t kCursorWestEast = 30986;

// The handle mask of a segment's tracker: 64 (bottom-middle only) for a horizontal segment,
// 128 (left-middle only) for a vertical one.
int32_t SegmentHandleMask(int32_t orientation);

struct TrackerCursor {
    bool handled = false;           // what SetCursor returns
    std::optional<int32_t> cursor;  // the cursor to set, when one is set
};

// The cursor for the mouse over a segment tracker. hitTestCode is the window's hit-test code;
// handle is the tracker's normalised hit (negative when the mouse is not on it); pointOutside
// tells whether the mouse lies outside the tracker's rectangle; style is the tracker's style.
TrackerCursor SegmentTrackerCursor(int32_t hitTestCode, int32_t handle, bool pointOutside,
                                   int32_t style);

}  // namespace vpx::links
