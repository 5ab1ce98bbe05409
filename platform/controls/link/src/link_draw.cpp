/*
 * Draws a link control's connector into the host's draw context and decides whether a point hits
 * it. A self loop has no path: DrawLink writes only its transition value inside the given bounds,
 * and HitsLink tests the point against those bounds. A normal link's path is read through
 * ReadableSegments on every call, so the segments are always used as they are at that moment.
 * Segments that carry a crossing list go to links::DrawSegment through the ContextPainter adapter,
 * and the value is set beside the middle segment.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "vpx/controls/link.h"
#include "vpx/shared/link_segment_drawing.h"

namespace vpx::controls {

namespace {

// Distance around a segment's bounding box that still counts as a hit: a vertical segment at x 150
// takes x 147 to 153.
constexpr std::int32_t kHitTolerance = 3;

ole::Colour ToOle(links::Rgb c) {
    return {c.red, c.green, c.blue};
}

ole::Point ToOle(LinkPoint p) {
    return {p.x, p.y};
}

ole::Rect ToOle(const LinkRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The connector drawing code draws through the painter interface; this one paints into the draw
// context that the host hands the control.
class ContextPainter : public links::LinkPainter {
  public:
    explicit ContextPainter(ole::DrawContext& dc) : dc_(dc) {}

    links::Pen SelectPen(const links::Pen& pen) override {
        // Returns the previously selected pen converted back, so the drawing code can reselect it
        // and leave the host's pen as it found it.
        const ole::Pen previous = dc_.SelectPen({ToOle(pen.colour), pen.width});
        return {{previous.colour.red, previous.colour.green, previous.colour.blue}, previous.width};
    }
    void MoveTo(LinkPoint to) override { dc_.MoveTo(ToOle(to)); }
    void LineTo(LinkPoint to) override { dc_.LineTo(ToOle(to)); }
    void SetPixel(LinkPoint at, links::Rgb colour) override {
        dc_.SetPixel(ToOle(at), ToOle(colour));
    }
    void Arc(const LinkRect& box, LinkPoint from, LinkPoint to) override {
        dc_.Arc(ToOle(box), ToOle(from), ToOle(to));
    }
    void ArcTo(const LinkRect& box, LinkPoint from, LinkPoint to) override {
        dc_.ArcTo(ToOle(box), ToOle(from), ToOle(to));
    }
    void FillPolygon(std::span<const LinkPoint> corners, links::Rgb colour) override {
        std::vector<ole::Point> points;
        for (const LinkPoint& p : corners) {
            points.push_back(ToOle(p));
        }
        dc_.FillPolygon(points, ToOle(colour));
    }

  private:
    ole::DrawContext& dc_;
};

void DrawValue(ole::DrawContext& dc, const ole::Rect& rect, const std::string& value) {
    // An empty value draws nothing at all, not even an empty text call.
    if (!value.empty()) {
        dc.DrawText(rect, value, nullptr, ole::Black, ole::TextLeftTop | ole::TextNoPrefix);
    }
}

// A coordinate offset from a point, kept within the coordinate range: a saved connector may
// lie at its very edge.
std::int32_t Offset(std::int32_t at, std::int32_t by) {
    // Summed in 64 bits and clamped, so 2147483647 plus 4 stays 2147483647 instead of wrapping.
    const std::int64_t moved = std::int64_t{at} + by;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        moved, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Where the transition value of a normal link goes: just above and to the right of the middle
// of its middle segment.
ole::Rect ValueRect(const LinkSegment& middle) {
    const std::int32_t x = Mid(middle.x1, middle.x2);
    const std::int32_t y = Mid(middle.y1, middle.y2);
    // For a middle segment from 150,330 to 350,330, the point 250,330 gives the rectangle
    // 254,312,294,328.
    return {Offset(x, 4), Offset(y, -18), Offset(x, 44), Offset(y, -2)};
}

}  // namespace

void DrawLink(ole::DrawContext& dc, const ole::Rect& bounds, LinkArrowKind kind,
              const LinkSegmentList* path, const std::string& transitionValue) {
    // A self loop draws no lines; its value sits 18 right of and 17 below the bounds' top left, so
    // bounds 125,50,175,100 give 143,67,175,100.
    if (kind == LinkArrowKind::Self) {
        DrawValue(dc, {bounds.left + 18, bounds.top + 17, bounds.right, bounds.bottom},
                  transitionValue);
        return;
    }
    if (path == nullptr) {
        return;
    }
    const auto segments = ReadableSegments(*path);
    // An empty list returns here, which also keeps the middle-segment index below from reading
    // past the end.
    if (!segments || segments->empty()) {
        return;
    }
    ContextPainter painter(dc);
    for (const LinkSegment* s : *segments) {
        if (s->crossings) {
            links::DrawSegment(painter, *s);
        } else {
            // A segment without a crossing list has no hops to draw.
            painter.MoveTo(s->First());
            painter.LineTo(s->Second());
        }
    }
    // Index size()/2 picks segment 1 of 3 and segment 0 of 1.
    DrawValue(dc, ValueRect(*(*segments)[segments->size() / 2]), transitionValue);
}

bool HitsLink(std::int32_t x, std::int32_t y, LinkArrowKind kind, const LinkSegmentList* path,
              const ole::Rect& bounds) {
    if (kind == LinkArrowKind::Self) {
        // Left and top edges are inside, right and bottom outside: with bounds 125,50,175,100 the
        // point 125,50 hits and 175,75 misses.
        return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
    }
    if (path == nullptr) {
        return false;
    }
    const auto segments = ReadableSegments(*path);
    if (!segments) {
        return false;
    }
    // Widened to 64 bits so that adding or subtracting the tolerance cannot overflow for segments
    // at the edge of the 32-bit range; an empty list hits nothing.
    const std::int64_t px = x;
    const std::int64_t py = y;
    return std::any_of(segments->begin(), segments->end(), [&](const LinkSegment* s) {
        const std::int64_t left = std::min(s->x1, s->x2) - std::int64_t{kHitTolerance};
        const std::int64_t right = std::max(s->x1, s->x2) + std::int64_t{kHitTolerance};
        const std::int64_t top = std::min(s->y1, s->y2) - std::int64_t{kHitTolerance};
        const std::int64_t bottom = std::max(s->y1, s->y2) + std::int64_t{kHitTolerance};
        return px >= left && px <= right && py >= top && py <= bottom;
    });
}

}  // namespace vpx::controls
