/*
 * Maps a segment's orientation to a handle mask, and a tracker hit test to whether a cursor is
 * handled and which one.
 */
#include "vpx/links/segment_tracker.h"

#include "vpx/shared/link_segment.h"

namespace vpx::links {

int32_t SegmentHandleMask(int32_t orientation) {
    return orientation == kHorizontal ? 64 : 128;
}

TrackerCursor SegmentTrackerCursor(int32_t hitTestCode, int32_t handle, bool pointOutside,
                                   int32_t style) {
    // Anything but a client-area hit with a real handle is left unhandled.
    if (hitTestCode != kHitTestClient || handle < 0) {
        return {false, std::nullopt};
    }
    // A middle hit outside a hatched border is treated as the outside-middle handle.
    if (handle == kHandleMiddle && pointOutside && (style & kTrackerHatchedBorder) != 0) {
        handle = kHandleMiddleOutside;
    }
    switch (handle) {
        case kHandleTopLeft:
        case kHandleBottomRight:
            return {true, kCursorNorthWestSouthEast};
        case kHandleTopRight:
        case kHandleBottomLeft:
            return {true, kCursorNorthEastSouthWest};
        case kHandleTop:
        case kHandleBottom:
            return {true, kCursorNorthSouth};
        case kHandleRight:
        case kHandleLeft:
            return {true, kCursorWestEast};
        case kHandleMiddle:
        case kHandleMiddleOutside:
            return {false, std::nullopt};
        default:
            // Any other handle counts as handled but sets no cursor.
            return {true, std::nullopt};
    }
}

}  // namespace vpx::links
