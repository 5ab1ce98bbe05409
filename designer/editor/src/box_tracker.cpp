/*
 * Computes a box tracker's geometry: the area it covers, its eight square handles, the part a
 * point hits, the cursor for that part, and the rectangle a drag yields. Every method first
 * normalises the rectangle, so the corners may be given in either order. Containment is half-open:
 * the right and bottom edges lie outside. CursorAt builds on HitTest, which builds on TrueRect and
 * HandleRect.
 */
#include "vpx/editor/box_tracker.h"

#include <algorithm>

namespace vpx::editor {

namespace {

bool Contains(const ole::Rect& r, LinkPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

ole::Rect Normalised(const ole::Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

}  // namespace

ole::Rect BoxTracker::TrueRect() const {
    ole::Rect r = Normalised(rect);
    if ((style & TrackerResizeOutside) != 0) {
        // Growing by the handle size takes in the handles that lie beyond the edges; without it
        // HitTest would reject them at its first check.
        r = r.Inset(-handleSize);
    }
    return r;
}

ole::Rect BoxTracker::HandleRect(TrackerHit handle) const {
    const ole::Rect r = Normalised(rect);
    const std::int32_t h = handleSize;
    const bool outside = (style & TrackerResizeOutside) != 0;
    // The handle's top-left corner: outside handles lie beyond the edges, inside ones within.
    const std::int32_t left = outside ? r.left - h : r.left;
    // Example with a box from x 0 to 100 and handles of 6: inside, the right handles start at 94
    // and cover 94 to 99; outside, they start at 100 and cover 100 to 105.
    const std::int32_t right = outside ? r.right : r.right - h;
    const std::int32_t top = outside ? r.top - h : r.top;
    const std::int32_t bottom = outside ? r.bottom : r.bottom - h;
    // Centres the middle handles: for 0 to 100 and size 6, (0 + 100) / 2 - 3 = 47, covering 47 to
    // 52.
    const std::int32_t midX = (r.left + r.right) / 2 - h / 2;
    const std::int32_t midY = (r.top + r.bottom) / 2 - h / 2;
    LinkPoint at{};
    switch (handle) {
        case TrackerHit::TopLeft:
            at = {left, top};
            break;
        case TrackerHit::TopRight:
            at = {right, top};
            break;
        case TrackerHit::BottomRight:
            at = {right, bottom};
            break;
        case TrackerHit::BottomLeft:
            at = {left, bottom};
            break;
        case TrackerHit::Top:
            at = {midX, top};
            break;
        case TrackerHit::Right:
            at = {right, midY};
            break;
        case TrackerHit::Bottom:
            at = {midX, bottom};
            break;
        case TrackerHit::Left:
            at = {left, midY};
            break;
        default:
            return {};
    }
    return {at.x, at.y, at.x + h, at.y + h};
}

TrackerHit BoxTracker::HitTest(LinkPoint p) const {
    if (!Contains(TrueRect(), p)) {
        return TrackerHit::Nothing;
    }
    // Handles are tested in the order of their values 0 to 7, so on a box small enough for handles
    // to overlap, the first one tested wins.
    for (int i = 0; i < 8; ++i) {
        if (Contains(HandleRect(static_cast<TrackerHit>(i)), p)) {
            return static_cast<TrackerHit>(i);
        }
    }
    // Between two outside handles, beside the box, is no part of the tracker.
    if ((style & TrackerHatchedBorder) == 0 && !Contains(Normalised(rect), p)) {
        return TrackerHit::Nothing;
    }
    return TrackerHit::Middle;
}

BoxTracker::Cursor BoxTracker::CursorAt(LinkPoint p) const {
    if (!Contains(TrueRect(), p)) {
        return {true, std::nullopt};
    }
    static constexpr std::array<std::int32_t, 8> HandleCursors{
        CursorDiagonalDown, CursorDiagonalUp, CursorDiagonalDown, CursorDiagonalUp,
        CursorVertical,     CursorHorizontal, CursorVertical,     CursorHorizontal};
    const TrackerHit hit = HitTest(p);
    if (hit == TrackerHit::Nothing) {
        return {false, std::nullopt};
    }
    if (hit == TrackerHit::Middle) {
        // A point in the tracker but outside the box reaches here only with a hatched border,
        // since HitTest otherwise returns Nothing for it.
        return {true, Contains(Normalised(rect), p) ? CursorMove : CursorHatchedMove};
    }
    return {true, HandleCursors[static_cast<std::size_t>(hit)]};
}

ole::Rect BoxTracker::Dragged(const ole::Rect& start, TrackerHit hit, std::int32_t dx,
                              std::int32_t dy) const {
    ole::Rect r = start;
    const bool left =
        hit == TrackerHit::TopLeft || hit == TrackerHit::BottomLeft || hit == TrackerHit::Left;
    const bool right =
        hit == TrackerHit::TopRight || hit == TrackerHit::BottomRight || hit == TrackerHit::Right;
    const bool top =
        hit == TrackerHit::TopLeft || hit == TrackerHit::TopRight || hit == TrackerHit::Top;
    const bool bottom = hit == TrackerHit::BottomLeft || hit == TrackerHit::BottomRight ||
                        hit == TrackerHit::Bottom;
    if (hit == TrackerHit::Middle) {
        return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    if (left) {
        // Each moved edge stops at the minimum size from the opposite edge: left 0, right 100,
        // minWidth 20 and dx 90 give min(90, 80) = 80.
        r.left = std::min(r.left + dx, r.right - minWidth);
    }
    if (right) {
        r.right = std::max(r.right + dx, r.left + minWidth);
    }
    if (top) {
        r.top = std::min(r.top + dy, r.bottom - minHeight);
    }
    if (bottom) {
        r.bottom = std::max(r.bottom + dy, r.top + minHeight);
    }
    return r;
}

}  // namespace vpx::editor
