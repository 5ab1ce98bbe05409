// The crossings of the whole diagram kept from one paint of the view to the next, so that a
// repaint of an unchanged diagram does not look for them again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "vpx/links/link_crossings.h"
#include "vpx/links/routed_link.h"

namespace vpx::links {

// Each paint takes BeginPaint before it draws the links and FinishPaint after, over the same
// links in diagram order. Together they leave every crossing list as SweepOwnPasses and then
// RepeatLaterPoints do (each link drawn with the lists of its own pass, every list as after the
// last pass at the end).
//
// What the last FinishPaint left is remembered whole: the links and their order, which are self
// loops, their rectangles, their segments (addresses, orientations, end points) and their
// crossing lists (addresses, flags and points). BeginPaint sweeps again unless all of it is
// unchanged, the end points and crossing points up to one shift of them all: a line or page
// scroll moves every path and its points alike, and moves no link's rectangle, so the crossings
// move with them. Whatever else changed a link (a route, a drag, an undo, a paste, a deletion,
// an open, a scroll that left the points behind, hops erased) shows as a difference, so no
// caller has to say that links changed.
class KeptCrossings {
  public:
    // Returns true when the crossings were looked for again, false when the kept lists stood.
    bool BeginPaint(std::span<RoutedLink* const> links);
    // Ends the paint that the last BeginPaint began; a paint begun and ended while another
    // paint drew has ended that one too. When that BeginPaint found the links as they were
    // kept, links is not looked at (it may be empty).
    void FinishPaint(std::span<RoutedLink* const> links);

    // Whether a paint has left its crossings here.
    bool HasKept() const { return hasKept_; }
    // For a paint of a diagram that its window knows nothing changed since the last
    // FinishPaint, which draws without BeginPaint: runs draw with the crossing lists of path as
    // its own pass leaves them, and puts the later passes' points back after. Within a paint
    // begun by BeginPaint the lists are so already.
    void DrawWithOwnPass(LinkSegmentList& path, const std::function<void()>& draw);

    // For a paint of a diagram that its window knows changed since the last FinishPaint only
    // in the links `changed` (among `links`, in diagram order), whose crossings with the others
    // all lay within `regions` before the change and lie there after: finds again the lists
    // of the verticals that meet the regions, and leaves the others as they stand. The lists
    // are then as a paint leaves them; the paint draws through DrawWithOwnPass. Returns how
    // many lists were found again; none, and nothing done, without kept crossings or while a
    // paint draws.
    std::optional<std::size_t> Update(std::span<RoutedLink* const> links,
                                      std::span<RoutedLink* const> changed,
                                      std::span<const LinkRect> regions);

  private:
    bool Unchanged(std::span<RoutedLink* const> links) const;
    void KeepLaterPoints(std::vector<LaterPoints> later);

    // The links as the last FinishPaint left them, word by word (none before the first paint).
    std::vector<std::uint64_t> kept_;
    bool hasKept_ = false;
    std::vector<LaterPoints> later_;  // of the last sweep
    // The number of later points of each list that has some, from later_, with the path whose
    // segment holds it.
    struct Later {
        std::uint32_t count;
        const LinkSegmentList* path;
    };
    std::unordered_map<const CrossingList*, Later> laterOf_;
    bool painting_ = false;        // between BeginPaint and FinishPaint
    bool beganUnchanged_ = false;  // the last BeginPaint found what FinishPaint kept
};

}  // namespace vpx::links
