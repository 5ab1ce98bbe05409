// A link's connector path: LinkSegmentList with its two side codes and the ordered LinkSegment
// records. The link control is handed the address of a link's LinkSegmentList and reads it in
// place, and it hands back lists of its own in the same layout, so the field order, the widths
// and the offsets checked at the end of this file are an interface between two modules.
//
// Pointer-sized fields (the table pointer of each class, the pointer to the segment list and the
// pointer to a segment's crossing list) are 8 bytes on 64-bit Linux, so the offsets after them
// differ from a 32-bit build; everything else is a 32-bit signed integer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "vpx/shared/link_rect.h"

namespace vpx {

// Side codes of a box: where a connector leaves or arrives.
inline constexpr int32_t kSideBottom = 1;
inline constexpr int32_t kSideRight = 2;
inline constexpr int32_t kSideTop = 3;
inline constexpr int32_t kSideLeft = 4;

// Orientation of a segment.
inline constexpr int32_t kVertical = 0;
inline constexpr int32_t kHorizontal = 1;

// The selection tracker of one segment as data: the rectangle tracker's fields followed by a
// copy of the segment's orientation. Its rectangle is (x1, y1, x2, y2), never normalised; the
// view's tracker code (handles, cursor, mouse tracking) works on this record.
struct SegmentTracker {
    int32_t style = 0;
    LinkRect rect{};
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t handleSize = 0;
    int32_t allowInvert = 0;
    LinkRect lastRect{};
    int32_t lastWidth = 0;
    int32_t lastHeight = 0;
    int32_t erase = 0;
    int32_t finalErase = 0;
    int32_t orientation = 0;
};

// Points where a vertical segment is crossed by a horizontal segment of another link.
using CrossingList = std::vector<LinkPoint>;

class LinkSegment {
  public:
    // An empty crossing list, no crossings, every other field zero.
    LinkSegment() : crossings(std::make_unique<CrossingList>()) {}
    LinkSegment(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t anOrientation,
                int32_t anEndFlag)
        : LinkSegment() {
        endFlag = anEndFlag;
        SetOrientation(anOrientation);
        SetPoints({ax1, ay1}, {ax2, ay2});
    }
    virtual ~LinkSegment() = default;
    LinkSegment(const LinkSegment&) = delete;
    LinkSegment& operator=(const LinkSegment&) = delete;

    LinkPoint First() const { return {x1, y1}; }
    LinkPoint Second() const { return {x2, y2}; }
    bool IsHorizontal() const { return orientation == kHorizontal; }

    // Sets both end points and the tracker's rectangle from them.
    void SetPoints(LinkPoint first, LinkPoint second) {
        x1 = first.x;
        y1 = first.y;
        x2 = second.x;
        y2 = second.y;
        ResetTracker();
    }
    void ResetTracker() { tracker.rect = {x1, y1, x2, y2}; }
    // Sets the orientation and the tracker's copy of it.
    void SetOrientation(int32_t value) {
        orientation = value;
        tracker.orientation = value;
    }
    // A copy for the undo history: every field, the tracker and the words and points left
    // unset here included, except the crossing points (the copy's list starts empty).
    std::unique_ptr<LinkSegment> Clone() const {
        auto copy = std::make_unique<LinkSegment>();
        std::copy(std::begin(unusedWords), std::end(unusedWords), copy->unusedWords);
        copy->endFlag = endFlag;
        copy->tracker = tracker;
        copy->orientation = orientation;
        copy->hasCrossings = hasCrossings;
        copy->x2 = x2;
        copy->y2 = y2;
        copy->x1 = x1;
        copy->y1 = y1;
        std::copy(std::begin(unusedPoints), std::end(unusedPoints), copy->unusedPoints);
        return copy;
    }
    void ClearCrossings() {
        crossings->clear();
        hasCrossings = 0;
    }

    // The fields below are read in place by the link control; keep their order and widths.
    int32_t unusedWords[4] = {};  // never set or read here; copies carry them along
    int32_t endFlag = 0;          // 1 when the segment touches a box
    SegmentTracker tracker;
    int32_t orientation = 0;  // kHorizontal or kVertical
    int32_t hasCrossings = 0;
    int32_t x2 = 0;  // the second end point comes first in memory
    int32_t y2 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t pointerAlignment = 0;  // keeps the crossing-list pointer on an 8-byte boundary
    std::unique_ptr<CrossingList> crossings;  // owned; never null
    int32_t unusedPoints[4] = {};             // two points never set or read here
};

// The segments of a path, in order from the start box to the end box; the list owns them.
using LinkSegmentPtrs = std::vector<std::unique_ptr<LinkSegment>>;

class LinkSegmentList {
  public:
    LinkSegmentList() : segments(std::make_unique<LinkSegmentPtrs>()) {}
    virtual ~LinkSegmentList() = default;
    LinkSegmentList(const LinkSegmentList&) = delete;
    LinkSegmentList& operator=(const LinkSegmentList&) = delete;

    // Appends a new segment at the tail. Returns 0.
    int AddSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t orientation,
                   int32_t endFlag) {
        segments->push_back(std::make_unique<LinkSegment>(x1, y1, x2, y2, orientation, endFlag));
        return 0;
    }
    LinkSegmentPtrs& Segments() { return *segments; }
    const LinkSegmentPtrs& Segments() const { return *segments; }
    bool Empty() const { return segments->empty(); }
    std::size_t Size() const { return segments->size(); }
    void Clear() { segments->clear(); }

    // Read in place by the link control; keep their order and widths.
    int32_t endSide = 0;                        // side of the end box where the connector arrives
    int32_t startSide = 0;                      // side of the start box where it leaves
    std::unique_ptr<LinkSegmentPtrs> segments;  // owned; never null
};

// The layout both modules compile against (64-bit Linux).
static_assert(sizeof(void*) == 8, "the connector layout is fixed for 64-bit builds");
static_assert(sizeof(std::unique_ptr<LinkSegmentPtrs>) == sizeof(void*));
static_assert(sizeof(std::unique_ptr<CrossingList>) == sizeof(void*));
static_assert(sizeof(SegmentTracker) == 72);
static_assert(sizeof(LinkSegment) == 152);
static_assert(sizeof(LinkSegmentList) == 24);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(SegmentTracker, rect) == 4);
static_assert(offsetof(SegmentTracker, orientation) == 68);
static_assert(offsetof(LinkSegment, unusedWords) == 8);
static_assert(offsetof(LinkSegment, endFlag) == 24);
static_assert(offsetof(LinkSegment, tracker) == 28);
static_assert(offsetof(LinkSegment, orientation) == 100);
static_assert(offsetof(LinkSegment, hasCrossings) == 104);
static_assert(offsetof(LinkSegment, x2) == 108);
static_assert(offsetof(LinkSegment, x1) == 116);
static_assert(offsetof(LinkSegment, crossings) == 128);
static_assert(offsetof(LinkSegment, unusedPoints) == 136);
static_assert(offsetof(LinkSegmentList, endSide) == 8);
static_assert(offsetof(LinkSegmentList, startSide) == 12);
static_assert(offsetof(LinkSegmentList, segments) == 16);
#pragma GCC diagnostic pop

}  // namespace vpx
