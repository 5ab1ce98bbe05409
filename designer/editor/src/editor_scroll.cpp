// The scroll model: the scroll bars only show a position; every scroll moves the items
// themselves, 5 pixels per 500 units (a step of the window's own bar first moves only what the
// window shows, and the items follow before anything else reads them). Auto-scroll pages the diagram while a box is dragged or a
// link drawn near the window's edge.
#include <atomic>
#include <cstdlib>
#include <span>

#include "run_in_parts.h"
#include "vpx/editor/diagram_editor.h"

namespace vpx::editor {

namespace {

// Shifts all four edges of r by (dx, dy).
void Offset(ole::Rect& r, std::int32_t dx, std::int32_t dy) {
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Moves the boxes and self loops by (dx, dy), and the segments of the other links (with their
// crossing points when asked); true when a box or self loop moved.
bool MoveItems(std::span<const std::unique_ptr<document::CStatewrightCntrItem>> items,
               std::int32_t dx, std::int32_t dy, bool moveCrossings) {
    bool movedBox = false;
    for (const auto& item : items) {
        // Boxes and self loops move by their rect; other links move by their segments.
        if (item->IsBox() || item->m_bSelfLoop != 0) {
            Offset(item->m_rect, dx, dy);
            movedBox = true;
            continue;
        }
        // Both ends of each segment move by the same delta through SetPoints.
        for (const auto& segment : item->m_pSegmentList->Segments()) {
            segment->SetPoints({segment->x1 + dx, segment->y1 + dy},
                               {segment->x2 + dx, segment->y2 + dy});
            // A list that holds points has its flag set.
            if (moveCrossings && segment->hasCrossings != 0) {
                for (LinkPoint& crossing : *segment->crossings) {
                    crossing = {crossing.x + dx, crossing.y + dy};
                }
            }
        }
    }
    // A diagram of plain links only returns false here, and MoveDiagram then invalidates nothing.
    return movedBox;
}

// The vertical bound is ScrollRange and the horizontal one ScrollLimitH; ScrollStep uses it as the
// exclusive upper limit for line and page steps.
std::int32_t Bound(ScrollAxis axis) {
    return axis == ScrollAxis::Vertical ? ScrollRange : ScrollLimitH;
}

}  // namespace

// Returns a reference to the axis's stored position, so callers can assign to it.
std::int32_t& DiagramEditor::Position(ScrollAxis axis) {
    return axis == ScrollAxis::Vertical ? m_nScrollPosV : m_nScrollPosH;
}

void DiagramEditor::MoveDiagram(std::int32_t dx, std::int32_t dy, bool moveCrossings,
                                bool invalidate) {
    const auto& items = document_->Items();
    // Each item is moved by one part alone; a large diagram's parts run side by side.
    std::atomic<bool> movedBox{false};
    // The flag is atomic because parts may set it at once; it is read only after RunInParts
    // returns.
    RunInParts(items.size(), [&](std::size_t begin, std::size_t end) {
        if (MoveItems(std::span(items).subspan(begin, end - begin), dx, dy, moveCrossings)) {
            movedBox.store(true, std::memory_order_relaxed);
        }
    });
    // Every moved box asks for the whole window: once is enough. With the crossings moved too,
    // the whole diagram moved alike, which the window may know for what it keeps.
    if (invalidate && movedBox.load(std::memory_order_relaxed)) {
        if (moveCrossings) {
            window_->DiagramMoved(dx, dy);
        } else {
            window_->Invalidate();
        }
    }
}

// Moves the press point and the link start by the pixels the diagram moved, so a band or link
// drawn from them stays on the same diagram point. Horizontal moves apply only while auto-scroll
// runs; vertical ones always apply.
void DiagramEditor::PageMovesPoints(ScrollAxis axis, std::int32_t pixels) {
    if (axis == ScrollAxis::Horizontal && !AutoScrollRunning()) {
        return;
    }
    LinkPoint& down = Editor().mouseDownPoint;
    (axis == ScrollAxis::Vertical ? down.y : down.x) += pixels;
    (axis == ScrollAxis::Vertical ? m_ptLinkStart.y : m_ptLinkStart.x) += pixels;
}

// Works out, without changing any state, the pixel shift and next position for a scroll code, and
// returns false when nothing would move. A line or page step that would reach bound or go below 0
// is refused whole instead of being cut short.
bool DiagramEditor::ScrollStep(ScrollAxis axis, ScrollCode code, std::int32_t trackPosition,
                              std::int32_t& shift, std::int32_t& next) const {
    const std::int32_t position =
        axis == ScrollAxis::Vertical ? m_nScrollPosV : m_nScrollPosH;
    const std::int32_t bound = Bound(axis);
    // Pixels that the diagram moves along the axis; negative moves it up or left.
    shift = 0;
    next = position;
    switch (code) {
        case ScrollCode::LineDown:
            if (position + ScrollLine < bound) {
                shift = -PixelsPerLine;
                next = position + ScrollLine;
            }
            break;
        case ScrollCode::LineUp:
            if (position - ScrollLine >= 0) {
                shift = PixelsPerLine;
                next = position - ScrollLine;
            }
            break;
        case ScrollCode::PageDown:
            if (position + ScrollPage < bound) {
                shift = -PixelsPerPage;
                next = position + ScrollPage;
            }
            break;
        case ScrollCode::PageUp:
            if (position - ScrollPage >= 0) {
                shift = PixelsPerPage;
                next = position - ScrollPage;
            }
            break;
        // Example with a line of L units: a drag from position to position + L + 1 rounds to 2
        // lines, so next is position + 2L and shift is -2 * PixelsPerLine. From 3L, a drag to -L/2
        // rounds to -4 lines, next is clamped to 0, and shift is 3 * PixelsPerLine.
        case ScrollCode::ThumbTrack: {
            std::int32_t delta = trackPosition - position;
            if (delta == 0) {
                return false;
            }
            // Whole lines, rounded away from zero.
            const std::int32_t lines = (std::abs(delta) + ScrollLine - 1) / ScrollLine;
            delta = delta < 0 ? -lines * ScrollLine : lines * ScrollLine;
            next = std::max(0, position + delta);
            shift = -((next - position) / ScrollLine * PixelsPerLine);
            return true;
        }
        default:
            return false;
    }
    return next != position;
}

// Settles any offset OnScrollBar left first, so this move starts from items that match the stored
// position. During undo the bar update and the immediate repaint are left out.
void DiagramEditor::OnScroll(ScrollAxis axis, ScrollCode code, std::int32_t trackPosition) {
    SettleScroll();
    std::int32_t shift = 0;
    std::int32_t next = 0;
    if (!ScrollStep(axis, code, trackPosition, shift, next)) {
        return;
    }
    const bool vertical = axis == ScrollAxis::Vertical;
    // Only page steps move the press point and the link start; line steps leave them.
    if (code == ScrollCode::PageDown || code == ScrollCode::PageUp) {
        PageMovesPoints(axis, shift);
    }
    // The crossing points move with the paths, as a look for them again would find them: the
    // window may draw the moved diagram from what its last paint kept.
    MoveDiagram(vertical ? 0 : shift, vertical ? shift : 0, true, true);
    Position(axis) = next;
    if (m_bUndoRunning == 0) {
        window_->SetScrollBar(axis, next);
        // The move has invalidated the window as moved, which is all that the scroll changed.
        window_->UpdateNow();
    }
}

// For the window's own bar, when the window can show offset items and neither auto-scroll nor undo
// runs, only the shown offset and the stored position change here, and SettleScroll moves the
// items later. Otherwise this is a plain OnScroll.
void DiagramEditor::OnScrollBar(ScrollAxis axis, ScrollCode code, std::int32_t trackPosition) {
    if (!window_->ShowsOffsetItems() || AutoScrollRunning() || m_bUndoRunning != 0) {
        OnScroll(axis, code, trackPosition);
        return;
    }
    std::int32_t shift = 0;
    std::int32_t next = 0;
    if (!ScrollStep(axis, code, trackPosition, shift, next)) {
        return;
    }
    const bool vertical = axis == ScrollAxis::Vertical;
    const LinkPoint by{vertical ? 0 : shift, vertical ? shift : 0};
    // A page step moves the press and the link's start with the items, when they catch up.
    if (vertical && (code == ScrollCode::PageDown || code == ScrollCode::PageUp)) {
        m_ptPagedPoints.y += shift;
    }
    // Accumulates across steps until SettleScroll: two line-downs give -2 * PixelsPerLine.
    m_ptShownOffset = {m_ptShownOffset.x + by.x, m_ptShownOffset.y + by.y};
    Position(axis) = next;
    window_->DiagramScrolled(by.x, by.y);
    window_->SetScrollBar(axis, next);
    window_->UpdateNow();
}

// Applies what OnScrollBar deferred. Both pending values are cleared before use, so a second call
// finds nothing to do. The items move without invalidating, and DiagramCaughtUp tells the window
// they now match what it shows.
void DiagramEditor::SettleScroll() {
    const LinkPoint by = m_ptShownOffset;
    const LinkPoint paged = m_ptPagedPoints;
    m_ptShownOffset = {};
    m_ptPagedPoints = {};
    if (paged.y != 0) {
        PageMovesPoints(ScrollAxis::Vertical, paged.y);
    }
    if (by == LinkPoint{}) {
        return;
    }
    MoveDiagram(by.x, by.y, true, false);
    window_->DiagramCaughtUp(by.x, by.y);
}

LinkPoint DiagramEditor::StoredOffset() const {
    return {PixelsPerLine * (m_nScrollPosH / ScrollLine),
            PixelsPerLine * (m_nScrollPosV / ScrollLine)};
}

// The span [-limit, limit] of unscrolled coordinates, given in shown ones: with limit 1000 and an
// offset of 200 along the axis it is {-1200, 800}.
std::pair<std::int32_t, std::int32_t> DiagramEditor::StoredSpan(ScrollAxis axis,
                                                                std::int32_t limit) const {
    const LinkPoint offset = StoredOffset();
    const std::int32_t along = axis == ScrollAxis::Vertical ? offset.y : offset.x;
    return {-limit - along, limit - along};
}

// Moves the items back by the stored offset to their unscrolled places and zeroes both positions.
// Crossings are not moved and nothing is invalidated, so the caller redraws.
void DiagramEditor::ResetScrollOffset() {
    SettleScroll();
    const LinkPoint offset = StoredOffset();
    MoveDiagram(offset.x, offset.y, false, false);
    m_nScrollPosV = 0;
    m_nScrollPosH = 0;
    window_->SetScrollBar(ScrollAxis::Vertical, 0);
    window_->SetScrollBar(ScrollAxis::Horizontal, 0);
}

// Moves both axes to ScrollRange by the whole lines left on each. Example: a vertical position of
// ScrollRange - 3 * ScrollLine moves items up 3 * PixelsPerLine. The horizontal axis also ends at
// ScrollRange.
void DiagramEditor::ScrollToEnd() {
    SettleScroll();
    const std::int32_t n = (ScrollRange - m_nScrollPosV) / ScrollLine;
    const std::int32_t m = (ScrollRange - m_nScrollPosH) / ScrollLine;
    MoveDiagram(-PixelsPerLine * m, -PixelsPerLine * n, false, false);
    m_nScrollPosV = ScrollRange;
    m_nScrollPosH = ScrollRange;
    window_->SetScrollBar(ScrollAxis::Vertical, m_nScrollPosV);
    window_->SetScrollBar(ScrollAxis::Horizontal, m_nScrollPosH);
}

// Steps toward target in hundreds of units: pages take 25 of them, lines take 5 of the rest, and a
// remainder under 5 is dropped. Example: target - position = 3700 gives d 37, 1 page and 2 lines,
// with 200 units left unmoved.
void DiagramEditor::ScrollAxisTo(ScrollAxis axis, std::int32_t target) {
    SettleScroll();
    std::int32_t& position = Position(axis);
    const std::int32_t d = (target - position) / 100;
    if (d == 0) {
        return;
    }
    const std::int32_t pages = std::abs(d) / 25;
    const std::int32_t lines = (std::abs(d) % 25) / 5;
    std::int32_t pixels = 0;
    if (d > 0) {
        pixels = -(PixelsPerLine * lines + PixelsPerPage * pages);
    } else {
        pixels += position - ScrollLine >= 0 ? PixelsPerLine * lines : 0;
        pixels += position - ScrollPage >= 0 ? PixelsPerPage * pages : 0;
    }
    const bool vertical = axis == ScrollAxis::Vertical;
    MoveDiagram(vertical ? 0 : pixels, vertical ? pixels : 0, false, false);
    const std::int32_t units = ScrollLine * lines + ScrollPage * pages;
    position += d > 0 ? units : -units;
    // During undo the bar update and the redraw are left out.
    if (m_bUndoRunning == 0) {
        window_->SetScrollBar(axis, position);
        window_->FullRedraw();
    }
}

void DiagramEditor::ScrollVertTo(std::int32_t target) {
    ScrollAxisTo(ScrollAxis::Vertical, target);
}

void DiagramEditor::ScrollHorzTo(std::int32_t target) {
    ScrollAxisTo(ScrollAxis::Horizontal, target);
}

// Vertical first, then horizontal; each call settles pending scroll first.
void DiagramEditor::RestoreScrollPosition(std::int32_t horizontal, std::int32_t vertical) {
    ScrollVertTo(vertical);
    ScrollHorzTo(horizontal);
}

// Returns true for the keys it handles. 33 and 34 page up and down, 37 to 40 step by a line, 188
// and 190 page sideways. 35 and 36 jump to the end or back to the origin and redraw fully, since
// those moves do not invalidate.
bool DiagramEditor::OnScrollKey(int virtualKey) {
    switch (virtualKey) {
        case 33:
            OnScroll(ScrollAxis::Vertical, ScrollCode::PageUp);
            return true;
        case 34:
            OnScroll(ScrollAxis::Vertical, ScrollCode::PageDown);
            return true;
        case 35:
            ScrollToEnd();
            window_->FullRedraw();
            return true;
        case 36:
            ResetScrollOffset();
            window_->FullRedraw();
            return true;
        case 37:
            OnScroll(ScrollAxis::Horizontal, ScrollCode::LineUp);
            return true;
        case 38:
            OnScroll(ScrollAxis::Vertical, ScrollCode::LineUp);
            return true;
        case 39:
            OnScroll(ScrollAxis::Horizontal, ScrollCode::LineDown);
            return true;
        case 40:
            OnScroll(ScrollAxis::Vertical, ScrollCode::LineDown);
            return true;
        case 188:
            OnScroll(ScrollAxis::Horizontal, ScrollCode::PageUp);
            return true;
        case 190:
            OnScroll(ScrollAxis::Horizontal, ScrollCode::PageDown);
            return true;
        default:
            return false;
    }
}

// Sets the flag that StopAutoScroll checks, then starts the window's timer.
void DiagramEditor::StartAutoScroll() {
    m_nAutoScrollTimer = 1;
    window_->StartAutoScrollTimer();
}

// When auto-scroll is not running this only clears the flag, so it can be called on every move.
void DiagramEditor::StopAutoScroll() {
    if (m_nAutoScrollTimer != 0) {
        window_->StopAutoScrollTimer();
    }
    m_nAutoScrollTimer = 0;
}

// Auto-scroll starts when the tracked rect comes within 10 units of any client edge, a box is
// current and no auto-scroll runs yet. It stops once all four gaps exceed 10. The rect at the
// start is kept in m_rectAutoScroll for the timer, and later rects do not replace it while
// auto-scroll runs.
void DiagramEditor::OnTrackerChangedRect(const ole::Rect& rect) {
    if (rect == m_rectTrackStart) {
        return;
    }
    const LinkRect client = window_->ClientRect();
    // Right, left, top and bottom gaps; the left and top gaps are the rect's own coordinates.
    const std::int32_t gaps[] = {client.right - rect.right, rect.left, rect.top,
                                 client.bottom - rect.bottom};
    bool anyClose = false;
    bool allClear = true;
    for (std::int32_t gap : gaps) {
        anyClose = anyClose || gap < 11;
        allClear = allClear && gap > 10;
    }
    if (anyClose && !AutoScrollRunning() && m_pCurrentItem != nullptr) {
        m_rectAutoScroll = rect;
        StartAutoScroll();
    } else if (allClear) {
        StopAutoScroll();
    }
}

// Each tick pages at most once per axis. While a link is drawn it uses the last link point and a
// 20-unit margin; otherwise it uses the rect kept at start and a 10-unit margin. Example: with
// client bottom 600, a link point at y 590 pages down.
void DiagramEditor::OnAutoScrollTimer() {
    const LinkRect client = window_->ClientRect();
    const EditorState& state = Editor();
    if (state.currentTool == ToolLink && state.mouseButtonPressed != 0 && m_bDrawing != 0) {
        if (m_ptLinkLast.y > client.bottom - 20) {
            OnScroll(ScrollAxis::Vertical, ScrollCode::PageDown);
        } else if (m_ptLinkLast.y < client.top + 20) {
            OnScroll(ScrollAxis::Vertical, ScrollCode::PageUp);
        }
        if (m_ptLinkLast.x > client.right - 20) {
            OnScroll(ScrollAxis::Horizontal, ScrollCode::PageDown);
        } else if (m_ptLinkLast.x < client.left + 20) {
            OnScroll(ScrollAxis::Horizontal, ScrollCode::PageUp);
        }
        return;
    }
    const ole::Rect& r = m_rectAutoScroll;
    if (client.right - r.right <= 10) {
        OnScroll(ScrollAxis::Horizontal, ScrollCode::PageDown);
    } else if (r.left <= 10) {
        OnScroll(ScrollAxis::Horizontal, ScrollCode::PageUp);
    }
    if (client.bottom - r.bottom <= 10) {
        OnScroll(ScrollAxis::Vertical, ScrollCode::PageDown);
    } else if (r.top <= 10) {
        OnScroll(ScrollAxis::Vertical, ScrollCode::PageUp);
    }
}

}  // namespace vpx::editor
