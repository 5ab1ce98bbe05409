// What a diagram's window keeps from one paint to the next: what the repaints asked for since
// then tell of the diagram's change, and its items' painted extents filed by place, by which a
// paint of the diagram unchanged, moved, or changed in a few items it was told of culls without
// a look at every item.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "vpx/document/document.h"
#include "vpx/editor/item_grid.h"
#include "vpx/shared/link_rect.h"

namespace vpx::app {

// What the window knows to have changed the diagram since its last paint through the same
// options: nothing (a repaint that the toolkit asks for, as under a fading overlay scroll bar),
// only the move of every item alike (a line or page scroll, a thumb track), or anything. Short
// of anything, some items may have changed besides, which the window was told of.
enum class DiagramChange { None, Moved, Any };

struct PaintChange {
    DiagramChange change = DiagramChange::Any;
    LinkPoint moved{};  // with Moved: how far every item moved alike
    // Short of Any: the items that changed besides, or were added at the end of the document,
    // each once.
    std::vector<const document::CStatewrightCntrItem*> items;
    // With Moved: how far the window shows every item moved alike, which differs from `moved`
    // by how far the window's view of the items moved.
    LinkPoint shown{};
};

// What the repaints a window asked for since its last paint tell of the diagram's change.
class DiagramChanges {
  public:
    // Anything may have changed.
    void Any() { change_ = PaintChange{}; }
    // Every item moved by (dx, dy) alike, and is shown so; a change of anything else asked for
    // too still stands.
    void Moved(std::int32_t dx, std::int32_t dy);
    // The window's view of the items moved by (dx, dy), the items staying where they are.
    void Scrolled(std::int32_t dx, std::int32_t dy);
    // Every item moved by (dx, dy) to where the window already showed it.
    void CaughtUp(std::int32_t dx, std::int32_t dy);
    // The item changed, or was added at the end of the document.
    void Changed(const document::CStatewrightCntrItem& item);
    // The change since the last Take; a paint takes it so.
    PaintChange Take();
    // The change that the next Take takes.
    const PaintChange& Pending() const { return change_; }

  private:
    PaintChange change_;
};

// The painted extents of a window's items as its paints found them, filed by place with the
// items. The grid is filed as the extents are found afresh; the extents of items changed since
// are kept aside, and filed with the others once there are many of them.
class PaintIndex {
  public:
    using Items = std::span<const std::unique_ptr<document::CStatewrightCntrItem>>;

    // The places of `items` (a document's, in document order) whose painted extent meets area,
    // in increasing order. Short of Any, they are culled by the extents kept, moved by
    // change.moved, with the extents of change.items found again, as long as `items` are those
    // kept followed by none but changed ones; otherwise every item's extent is found afresh,
    // and kept.
    // A `version` other than 0 is the document's ItemsVersion: while it stays, the items are
    // known to be those kept without a look at each.
    std::vector<std::uint32_t> Meeting(Items items, const LinkRect& area,
                                       const PaintChange& change, std::uint64_t version = 0);
    // Whether the last Meeting culled by the extents kept (false: it found them afresh).
    bool Followed() const { return followed_; }
    // Where the item's painted extent lay at the last Meeting, moved by `since`; none when the
    // item is not among those kept (it is only compared, never looked into).
    std::optional<LinkRect> Shown(const document::CStatewrightCntrItem* item,
                                  LinkPoint since) const;

    // The places, in increasing order, of `items` whose painted extent may meet area now that
    // `pending` changed them since the last Meeting: those whose kept extent, moved by
    // pending's move, meets it, and those changed or added since. None when the extents kept
    // are not of `items` or anything may have changed.
    std::optional<std::vector<std::uint32_t>> Near(Items items, const LinkRect& area,
                                                   const PaintChange& pending,
                                                   std::uint64_t version = 0) const;

  private:
    // Takes the change into the kept extents; false when the items are not those kept and
    // changed.
    bool Follow(Items items, const PaintChange& change, std::uint64_t version);
    // Whether `items` begin with the items kept (`version` as in Meeting).
    bool KeptAreFirst(Items items, std::uint64_t version) const;
    // Finds the extent of the item at place again.
    void Refind(std::uint32_t place);
    std::vector<std::uint32_t> MeetingKept(const LinkRect& area);
    // The places whose kept extent meets `kept` (an area where the items lay when their extents
    // were found), by the grid filed and the loose places.
    std::vector<std::uint32_t> FiledMeeting(const LinkRect& kept) const;
    void Keep(Items items);

    // In document order, as found: the items have moved by moved_ since.
    std::vector<LinkRect> extents_;
    std::vector<const document::CStatewrightCntrItem*> items_;
    editor::ItemGrid grid_;  // the extents kept but those of loose_, as they were filed
    // Places whose extent was found again since the grid was filed, in increasing order.
    std::vector<std::uint32_t> loose_;
    LinkPoint moved_{};
    bool followed_ = false;
    std::uint64_t version_ = 0;  // the items' version when kept or last followed; 0: unknown
};

}  // namespace vpx::app
