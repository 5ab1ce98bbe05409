// The diagram's items as the view paints them, apart from the window, so that a paint can be
// measured and checked on any device context.
#pragma once

#include <wx/dc.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/editor/item_grid.h"
#include "vpx/ole/wx_draw_context.h"
#include "vpx/shared/link_rect.h"

namespace vpx::app {

// Whether the paint records each link's kind in "ArrowType" before drawing it (the view always
// does; leaving it out shows what the records cost).
enum class ArrowTypeRecord { Write, LeaveOut };

// The painted extents of a window's items as its last paint of a changed diagram found them,
// filed by place, with the items: what a paint of the diagram unchanged, or only moved, culls
// by. The grid is filed at the first paint that culls by it.
struct PaintIndex {
    std::vector<LinkRect> extents;                             // in document order
    std::vector<const document::CStatewrightCntrItem*> items;  // in document order
    editor::ItemGrid grid;
    bool filed = false;  // the grid holds the extents
    // How far every item moved since its extent was found.
    LinkPoint moved{};
};

// What the window knows to have changed the diagram since its last paint through the same
// options: nothing (a repaint that the toolkit asks for, as under a fading overlay scroll bar),
// only the move of every item alike (a line or page scroll), or anything.
enum class DiagramChange { None, Moved, Any };

// What the repaints a window asked for since its last paint tell of the diagram's change.
class DiagramChanges {
  public:
    // Anything may have changed.
    void Any() { change_ = DiagramChange::Any; }
    // Every item moved by (dx, dy) alike; a change of anything else asked for too still stands.
    void Moved(std::int32_t dx, std::int32_t dy) {
        if (change_ != DiagramChange::Any) {
            change_ = DiagramChange::Moved;
            moved_ = {moved_.x + dx, moved_.y + dy};
        }
    }
    // The change since the last Take, and with Moved how far; a paint takes it so.
    std::pair<DiagramChange, LinkPoint> Take() {
        const std::pair<DiagramChange, LinkPoint> change{change_, moved_};
        change_ = DiagramChange::None;
        moved_ = {};
        return change;
    }

  private:
    DiagramChange change_ = DiagramChange::Any;
    LinkPoint moved_{};
};

struct PaintOptions {
    // The window's layouts of the boxes' texts, kept from one of its paints to the next; null:
    // every text is laid out afresh.
    ole::TextLayoutCache* layouts = nullptr;
    // The part of the device context that needs painting (a window's update region); none:
    // the context's clipping box.
    std::optional<LinkRect> area;
    ArrowTypeRecord record = ArrowTypeRecord::Write;
    // The window's index of its items' painted extents, kept from one of its paints to the
    // next; null: every item's extent is found afresh.
    PaintIndex* index = nullptr;
    // Short of Any, the items are culled by the index, moved by `moved`, and the crossings kept
    // (moved with the links) are drawn as they stand, without a look at every item.
    DiagramChange change = DiagramChange::Any;
    LinkPoint moved{};  // with Moved: how far every item moved since the last paint
};

// Every pixel that drawing the item may change lies inside this rectangle (right and bottom
// exclusive): a box or self loop draws within its rectangle, a link within reach of its
// segments (hops, arrow head, transition value). Selections are drawn apart from the items.
LinkRect PaintedExtent(const document::CStatewrightCntrItem& item);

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
