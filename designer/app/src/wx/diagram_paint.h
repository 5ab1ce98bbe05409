// The diagram's items as the view paints them, apart from the window, so that a paint can be
// measured and checked on any device context.
#pragma once

#include <wx/dc.h>

#include <cstdint>
#include <optional>
#include <span>

#include "paint_index.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/ole/wx_draw_context.h"
#include "vpx/shared/link_rect.h"

namespace vpx::app {

// Whether the paint records each link's kind in "ArrowType" before drawing it (the view always
// does; leaving it out shows what the records cost).
enum class ArrowTypeRecord { Write, LeaveOut };

struct PaintOptions {
    // The window's layouts of the boxes' texts, kept from one of its paints to the next; null:
    // every text is laid out afresh.
    ole::TextLayoutCache* layouts = nullptr;
    // The part of the device context that needs painting (a window's update region); none:
    // the context's clipping box.
    std::optional<LinkRect> area;
    ArrowTypeRecord record = ArrowTypeRecord::Write;
    // The kind of link that this paint recorded last, which the store holds since, kept across
    // the parts of one paint; null: each call asks the store afresh.
    std::optional<bool>* recorded = nullptr;
    // The window's index of its items' painted extents, kept from one of its paints to the
    // next; null: every item's extent is found afresh.
    PaintIndex* index = nullptr;
    // Short of Any, the items are culled by the index, moved by `moved`, with the extents of
    // `changed` found again; unless a link is among them, the crossings kept (moved with the
    // links) are drawn as they stand, without a look at every item.
    DiagramChange change = DiagramChange::Any;
    LinkPoint moved{};  // with Moved: how far every item moved since the last paint
    // The items that changed besides, or were added at the end of the document, since the last
    // paint.
    std::span<const document::CStatewrightCntrItem* const> changed;
};

// Every pixel that drawing the item may change lies inside this rectangle (right and bottom
// exclusive): a box or self loop draws within its rectangle, a link within reach of its
// segments (hops, arrow head, transition value). Selections are drawn apart from the items.
LinkRect PaintedExtent(const document::CStatewrightCntrItem& item);

// r moved by (dx, dy), each edge held within the range of its type.
LinkRect OffsetRectClamped(const LinkRect& r, std::int64_t dx, std::int64_t dy);

// The part of dc that a paint draws: options.area when given, else the clipping box of dc.
LinkRect PaintArea(wxDC& dc, const PaintOptions& options = {});

// Draws, in document order, the items of `doc` whose painted extent meets the paint area:
// boxes, self loops with their loop, other links with their crossings and arrow heads. The
// crossings of every link are kept up to date all the same, so that a link's hops count the
// links that the area does not show. While the auto-scroll timer runs, links are drawn as
// plain items with the crossings of the last paint.
void PaintDiagramItems(wxDC& dc, document::CStatewrightDoc& doc, editor::DiagramEditor& diagram,
                       const PaintOptions& options = {});

// The selection over the items, as the view draws it after them with the selection tool: the
// current box's tracker (or the tracked box's while the view auto-scrolls), at `dragging`
// while the box is dragged; the current link in blue with its segments' handles.
void PaintDiagramSelection(wxDC& dc, editor::DiagramEditor& diagram,
                           const std::optional<ole::Rect>& dragging = std::nullopt);

}  // namespace vpx::app
