/*
 * Tests that the connector records sit at the byte offsets the link control reads, and that
 * AddSegment stores end points as given with an unnormalised tracker rectangle. It also tests that
 * the rectangle helpers treat touching edges as no overlap and halve toward zero, and that Clone
 * copies every field but the crossing points. The offsets are literal numbers read through raw
 * bytes, so a moved field fails here independently of the header's static_asserts.
 */
#include "vpx/shared/link_segment.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vpx;

namespace {

// Reads a 32-bit field the way the link control does: at a byte offset from the record's start.
int32_t ReadInt(const void* record, std::size_t offset) {
    int32_t value = 0;
    // memcpy reads the bytes at any offset without depending on the record's type or alignment.
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

const void* ReadPointer(const void* record, std::size_t offset) {
    const void* value = nullptr;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

}  // namespace

TEST(LinkSegmentLayout, ControlReadsSidesAndSegmentFieldsAtFixedOffsets) {
    LinkSegmentList list;
    list.startSide = kSideRight;
    list.endSide = kSideTop;
    ASSERT_EQ(list.AddSegment(10, 20, 30, 20, kHorizontal, 1), 0);
    // Set by hand because the constructor leaves it 0; a non-zero value proves offset 104 is
    // really this field.
    list.Segments()[0]->hasCrossings = 1;

    EXPECT_EQ(ReadInt(&list, 8), kSideTop) << "end side";
    EXPECT_EQ(ReadInt(&list, 12), kSideRight) << "start side";
    EXPECT_EQ(ReadPointer(&list, 16), list.segments.get()) << "segment list pointer";

    const LinkSegment* segment = list.Segments()[0].get();
    EXPECT_EQ(ReadInt(segment, 24), 1) << "end flag";
    // The tracker starts at 28 and its style takes 4 bytes, so rect.left lies at 32, rect.bottom
    // at 32 + 12 = 44, and the tracker's orientation copy at 28 + 68 = 96.
    EXPECT_EQ(ReadInt(segment, 32), 10) << "tracker rectangle left";
    EXPECT_EQ(ReadInt(segment, 44), 20) << "tracker rectangle bottom";
    EXPECT_EQ(ReadInt(segment, 96), kHorizontal) << "tracker's orientation copy";
    EXPECT_EQ(ReadInt(segment, 100), kHorizontal) << "orientation";
    EXPECT_EQ(ReadInt(segment, 104), 1) << "has-crossings";
    // The second end point is stored first: x2 and y2 at 108 and 112 hold 30 and 20, x1 and y1 at
    // 116 and 120 hold 10 and 20.
    EXPECT_EQ(ReadInt(segment, 108), 30) << "x2";
    EXPECT_EQ(ReadInt(segment, 112), 20) << "y2";
    EXPECT_EQ(ReadInt(segment, 116), 10) << "x1";
    EXPECT_EQ(ReadInt(segment, 120), 20) << "y1";
    // 128 is y1's 120 plus 4 bytes of y1 and 4 of pointerAlignment.
    EXPECT_EQ(ReadPointer(segment, 128), segment->crossings.get()) << "crossing list pointer";
}

TEST(LinkSegmentLayout, AddSegmentKeepsInvertedTrackerRectangleAndStoredDirection) {
    LinkSegmentList list;
    // Runs upward from y 250 to 190, so the tracker rectangle keeps top 250 above bottom 190.
    list.AddSegment(420, 250, 420, 190, kVertical, 0);
    list.AddSegment(200, 50, 100, 50, kHorizontal, 1);
    const LinkSegment& up = *list.Segments()[0];
    EXPECT_EQ(up.First(), (LinkPoint{420, 250}));
    EXPECT_EQ(up.Second(), (LinkPoint{420, 190}));
    EXPECT_EQ(up.tracker.rect, (LinkRect{420, 250, 420, 190})) << "not normalised";
    EXPECT_EQ(up.tracker.orientation, kVertical);
    const LinkSegment& left = *list.Segments()[1];
    EXPECT_EQ(left.tracker.rect, (LinkRect{200, 50, 100, 50}));
    EXPECT_EQ(left.endFlag, 1);
    EXPECT_TRUE(left.crossings->empty());
    EXPECT_EQ(left.hasCrossings, 0);
}

TEST(LinkRectArithmetic, TouchingAndZeroWidthRectanglesDoNotIntersect) {
    struct Case {
        LinkRect a, b;
        LinkRect expected;
    };
    // For the first case, left max(0,10)=10 equals right min(10,20)=10, so the width is 0 and the
    // all-zero rectangle comes back. For the last, the edges are max(-30,-20)=-20,
    // max(-30,-25)=-25, min(-10,0)=-10 and min(-10,0)=-10.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {}},             // touch at a vertical edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {}},             // touch at a horizontal edge
        {{5, 0, 5, 20}, {0, 0, 10, 10}, {}},               // zero width
        {{0, 0, 10, 10}, {9, 9, 20, 20}, {9, 9, 10, 10}},  // one pixel of overlap
        {{-30, -30, -10, -10}, {-20, -25, 0, 0}, {-20, -25, -10, -10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntersectRect(c.a, c.b), c.expected)
            << c.a.left << "," << c.a.top << " with " << c.b.left << "," << c.b.top;
    }
    EXPECT_EQ(NormalizeRect({30, 40, 10, 5}), (LinkRect{10, 5, 30, 40}));
}

TEST(LinkRectArithmetic, HalvesTruncateTowardZero) {
    EXPECT_EQ(Mid(-5, 0), -2);
    EXPECT_EQ(Mid(5, 0), 2);
    // -301 / 2 truncates to -150, where rounding down would give -151.
    EXPECT_EQ(Mid(-101, -200), -150);
    // The sum 4294967294 is formed in 64 bits before halving; a 32-bit sum would overflow.
    EXPECT_EQ(Mid(2147483647, 2147483647), 2147483647) << "no overflow";
    EXPECT_EQ(CentreX({101, 0, 200, 0}), 150);
}

TEST(LinkSegmentCopy, UndoCopyCarriesEveryFieldButTheCrossingPoints) {
    LinkSegment segment(420, 380, 420, 130, kVertical, 0);
    segment.unusedWords[2] = 11;
    segment.unusedPoints[3] = 12;
    segment.tracker.handleSize = 8;
    segment.crossings->push_back({420, 200});
    segment.hasCrossings = 1;
    const auto copy = segment.Clone();
    EXPECT_EQ(copy->First(), segment.First());
    EXPECT_EQ(copy->Second(), segment.Second());
    EXPECT_EQ(copy->orientation, kVertical);
    EXPECT_EQ(copy->tracker.orientation, kVertical);
    EXPECT_EQ(copy->tracker.rect, (LinkRect{420, 380, 420, 130}));
    EXPECT_EQ(copy->tracker.handleSize, 8);
    EXPECT_EQ(copy->unusedWords[2], 11);
    EXPECT_EQ(copy->unusedPoints[3], 12);
    EXPECT_EQ(copy->hasCrossings, 1) << "the flag is a field like the others";
    EXPECT_TRUE(copy->crossings->empty());
    // The copy owns a list of its own, not the original's.
    EXPECT_NE(copy->crossings.get(), segment.crossings.get());
}
