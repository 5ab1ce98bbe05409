/*
 * Keeps a diagram window's painted item extents from one paint to the next, so that a paint can
 * cull without measuring every item. DiagramChanges collects what the repaints reported, and Take
 * hands it to PaintIndex::Meeting. Meeting follows that change where it can: the kept extents stay
 * put, an accumulated moved_ shifts them, and changed places are measured again and held in loose_
 * until the grid is filed anew. On Any, or when the items differ, Keep measures every item afresh.
 * Near answers the same question ahead of a paint and changes nothing kept.
 */
#include "paint_index.h"

#include <algorithm>

#include "diagram_paint.h"

namespace vpx::app {

namespace {

using document::CStatewrightCntrItem;

// Extents kept aside beyond this many are filed with the others: each paint looks at every one
// kept aside.
constexpr std::size_t kMostLoose = 64;

// r moved back by `by`: where it lay before the items moved by `by`.
LinkRect MovedBack(const LinkRect& r, LinkPoint by) {
    return OffsetRectClamped(r, -std::int64_t{by.x}, -std::int64_t{by.y});
}

bool Meets(const LinkRect& a, const LinkRect& b) {
    return !IsRectEmpty(IntersectRect(a, b));
}

}  // namespace

// Example: after None, Moved(0, -20) leaves moved and shown both at (0, -20). Scrolled(0, -20)
// followed by CaughtUp(0, -20) reaches the same.
void DiagramChanges::Moved(std::int32_t dx, std::int32_t dy) {
    CaughtUp(dx, dy);
    Scrolled(dx, dy);
}

void DiagramChanges::Scrolled(std::int32_t dx, std::int32_t dy) {
    if (change_.change != DiagramChange::Any) {
        change_.change = DiagramChange::Moved;
        change_.shown = {change_.shown.x + dx, change_.shown.y + dy};
    }
}

void DiagramChanges::CaughtUp(std::int32_t dx, std::int32_t dy) {
    if (change_.change != DiagramChange::Any) {
        change_.change = DiagramChange::Moved;
        change_.moved = {change_.moved.x + dx, change_.moved.y + dy};
    }
}

// Ignored under Any, which already covers every item; an item told twice is listed once.
void DiagramChanges::Changed(const CStatewrightCntrItem& item) {
    if (change_.change != DiagramChange::Any &&
        std::ranges::find(change_.items, &item) == change_.items.end()) {
        change_.items.push_back(&item);
    }
}

PaintChange DiagramChanges::Take() {
    PaintChange taken = std::move(change_);
    // Reset to None, not to the default Any, so a paint with no report since knows nothing
    // changed.
    change_ = PaintChange{DiagramChange::None, {}, {}, {}};
    return taken;
}

// With a nonzero version equal to the kept one and the same count, no pointer is compared.
// Otherwise the first items_.size() entries must be the kept items in order.
bool PaintIndex::KeptAreFirst(Items items, std::uint64_t version) const {
    const std::size_t kept = items_.size();
    if (extents_.size() != kept || items.size() < kept) {
        return false;
    }
    if (version != 0 && version == version_ && items.size() == kept) {
        return true;
    }
    return std::equal(items_.begin(), items_.end(), items.begin(),
                      [](const CStatewrightCntrItem* a, const auto& b) { return a == b.get(); });
}

// Every check returns before anything kept is touched, so on false the index is as it was and
// Meeting falls back to Keep.
bool PaintIndex::Follow(Items items, const PaintChange& change, std::uint64_t version) {
    const std::size_t kept = items_.size();
    if (!KeptAreFirst(items, version)) {
        return false;
    }
    const auto told = [&](const CStatewrightCntrItem* item) {
        return std::ranges::find(change.items, item) != change.items.end();
    };
    // Items past the kept ones were appended since; each must be in change.items, because only
    // Refind gives them an extent.
    if (!std::all_of(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end(),
                     [&](const auto& item) { return told(item.get()); })) {
        return false;  // an item came that the window was not told of
    }
    std::vector<std::uint32_t> places;
    for (const CStatewrightCntrItem* item : change.items) {
        const auto at = std::ranges::find(items, item, [](const auto& p) { return p.get(); });
        if (at == items.end()) {
            return false;  // gone since: not a change that the window was told of
        }
        places.push_back(static_cast<std::uint32_t>(at - items.begin()));
    }
    if (change.change == DiagramChange::Moved) {
        moved_ = {moved_.x + change.moved.x, moved_.y + change.moved.y};
    }
    // New items get an empty extent here, which Refind fills, since each is also in places.
    for (std::size_t place = kept; place < items.size(); ++place) {
        items_.push_back(items[place].get());
        extents_.emplace_back();
    }
    for (const std::uint32_t place : places) {
        Refind(place);
    }
    version_ = version;
    return true;
}

void PaintIndex::Refind(std::uint32_t place) {
    // Example: with moved_ at (0, -20), an item now painted at y 100..140 is kept at y 120..160.
    // The place joins loose_ once and in order, as FiledMeeting's binary searches need.
    extents_[place] = MovedBack(PaintedExtent(*items_[place]), moved_);
    const auto at = std::ranges::lower_bound(loose_, place);
    if (at == loose_.end() || *at != place) {
        loose_.insert(at, place);
    }
}

std::vector<std::uint32_t> PaintIndex::MeetingKept(const LinkRect& area) {
    // Past kMostLoose loose places the grid is filed again with every current extent, and loose_
    // starts empty.
    if (loose_.size() > kMostLoose) {
        grid_.Assign(extents_);
        loose_.clear();
    }
    return FiledMeeting(MovedBack(area, moved_));
}

std::vector<std::uint32_t> PaintIndex::FiledMeeting(const LinkRect& kept) const {
    std::vector<std::uint32_t> places = grid_.Meeting(kept);
    // The grid's extents of the loose places are those they had when it was filed.
    std::erase_if(places,
                  [&](std::uint32_t place) { return std::ranges::binary_search(loose_, place); });
    // Loose places are tested by their current extents instead; their stale grid entries were
    // removed just above.
    for (const std::uint32_t place : loose_) {
        if (Meets(extents_[place], kept)) {
            places.push_back(place);
        }
    }
    std::ranges::sort(places);
    return places;
}

void PaintIndex::Keep(Items items) {
    extents_.resize(items.size());
    items_.resize(items.size());
    for (std::size_t place = 0; place < items.size(); ++place) {
        extents_[place] = PaintedExtent(*items[place]);
        items_[place] = items[place].get();
    }
    // Filed at once, as the extents are found afresh: the next change's paint, which culls by
    // them, then costs what it changed rather than what the diagram holds.
    grid_.Assign(extents_);
    loose_.clear();
    moved_ = {};
}

// The kept extent is moved forward by moved_ plus since, giving where the item lies after every
// move since it was found.
std::optional<LinkRect> PaintIndex::Shown(const CStatewrightCntrItem* item, LinkPoint since) const {
    const auto at = std::ranges::find(items_, item);
    if (at == items_.end() || extents_.size() != items_.size()) {
        return std::nullopt;
    }
    const LinkRect& r = extents_[static_cast<std::size_t>(at - items_.begin())];
    return OffsetRectClamped(r, std::int64_t{moved_.x} + since.x, std::int64_t{moved_.y} + since.y);
}

std::optional<std::vector<std::uint32_t>> PaintIndex::Near(Items items, const LinkRect& area,
                                                           const PaintChange& pending,
                                                           std::uint64_t version) const {
    const std::size_t kept = items_.size();
    if (pending.change == DiagramChange::Any || !KeptAreFirst(items, version)) {
        return std::nullopt;
    }
    // Both the followed moves and pending.moved are undone, because the pending change has not
    // been followed yet.
    const LinkRect at = OffsetRectClamped(area, -(std::int64_t{moved_.x} + pending.moved.x),
                                          -(std::int64_t{moved_.y} + pending.moved.y));
    std::vector<std::uint32_t> places = FiledMeeting(at);
    // Changed items are taken whatever their old extent, since their new one is not measured here.
    // Items added past the kept ones are taken below.
    for (const CStatewrightCntrItem* item : pending.items) {
        const auto found = std::ranges::find(items_, item);
        if (found != items_.end()) {
            places.push_back(static_cast<std::uint32_t>(found - items_.begin()));
        }
    }
    for (std::size_t place = kept; place < items.size(); ++place) {
        places.push_back(static_cast<std::uint32_t>(place));
    }
    std::ranges::sort(places);
    // A changed item may also come from the grid, so duplicates go after sorting.
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

std::vector<std::uint32_t> PaintIndex::Meeting(Items items, const LinkRect& area,
                                               const PaintChange& change, std::uint64_t version) {
    followed_ = change.change != DiagramChange::Any && Follow(items, change, version);
    if (!followed_) {
        Keep(items);
        version_ = version;
        std::vector<std::uint32_t> places;
        for (std::uint32_t place = 0; place < extents_.size(); ++place) {
            if (Meets(extents_[place], area)) {
                places.push_back(place);
            }
        }
        return places;
    }
    return MeetingKept(area);
}

}  // namespace vpx::app
