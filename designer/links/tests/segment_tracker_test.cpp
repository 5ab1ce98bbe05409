/*
 * Checks the segment tracker's handle mask for each orientation and the cursor it picks for each
 * handle, both inside and outside the client area.
 */
#include "vpx/links/segment_tracker.h"

#include <gtest/gtest.h>

#include "vpx/shared/link_segment.h"

using namespace vpx;
using namespace vpx::links;

namespace {

TEST(SegmentTracker, OneHandlePerOrientation) {
    EXPECT_EQ(SegmentHandleMask(kHorizontal), 64);
    EXPECT_EQ(SegmentHandleMask(kVertical), 128);
}

TEST(SegmentTracker, CursorForEachHandle) {
    struct Case {
        int32_t handle;
        bool handled;
        std::optional<int32_t> cursor;
    };
    // Opposite corners share a cursor, top and bottom share one, and left and right share one. The
    // middle handle and -1 are not handled, while handle 12 is handled but sets no cursor.
    const Case cases[] = {
        {kHandleTopLeft, true, 30983},
        {kHandleBottomRight, true, 30983},
        {kHandleTopRight, true, 30984},
        {kHandleBottomLeft, true, 30984},
        {kHandleTop, true, 30985},
        {kHandleBottom, true, 30985},
        {kHandleRight, true, 30986},
        {kHandleLeft, true, 30986},
        {kHandleMiddle, false, {}},
        {12, true, {}},
        {-1, false, {}},
    };
    for (const Case& c : cases) {
        const TrackerCursor got = SegmentTrackerCursor(kHitTestClient, c.handle, false, 0);
        EXPECT_EQ(got.handled, c.handled) << "handle " << c.handle;
        EXPECT_EQ(got.cursor, c.cursor) << "handle " << c.handle;
    }
}

TEST(SegmentTracker, OutsideTheClientAreaTheCursorIsLeftAlone) {
    // Any hit-test code other than kHitTestClient leaves the event unhandled and the cursor unset.
    // The middle handle, called with true and kTrackerHatchedBorder, is not handled either.
    const TrackerCursor got = SegmentTrackerCursor(2, kHandleBottom, false, 0);
    EXPECT_FALSE(got.handled);
    EXPECT_FALSE(got.cursor.has_value());
    EXPECT_FALSE(
        SegmentTrackerCursor(kHitTestClient, kHandleMiddle, true, kTrackerHatchedBorder).handled);
}

}  // namespace
