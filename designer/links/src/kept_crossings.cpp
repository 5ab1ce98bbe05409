#include "vpx/links/kept_crossings.h"

#include <cstdint>
#include <unordered_set>

namespace vpx::links {

namespace {

enum Tag : std::uint64_t { NoLink = 1, SelfLoop = 2, Link = 3 };

std::uint64_t Word(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address);
}

std::uint64_t Word(int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// The first end point of the first segment of a link that is not a self loop: the point that
// the others are taken from, so that a shift of them all leaves the words alike.
LinkPoint Origin(std::span<RoutedLink* const> links) {
    for (const RoutedLink* link : links) {
        if (link != nullptr && !link->IsSelfLoop() && !link->Path().Empty()) {
            return link->Path().Segments().front()->First();
        }
    }
    return {};
}

// Hands `put` every word of what the crossings of links depend on and what they left.
template <typename Put>
void EachWord(std::span<RoutedLink* const> links, Put&& put) {
    const LinkPoint origin = Origin(links);
    const auto fromOrigin = [&](LinkPoint p) {
        put(static_cast<std::uint64_t>(int64_t{p.x} - origin.x));
        put(static_cast<std::uint64_t>(int64_t{p.y} - origin.y));
    };
    put(links.size());
    for (const RoutedLink* link : links) {
        if (link == nullptr || link->IsSelfLoop()) {
            put(link == nullptr ? NoLink : SelfLoop);
            continue;
        }
        // A scroll moves no link's rectangle: they count where they are.
        const LinkRect r = link->Rect();
        put(Link);
        put(Word(r.left));
        put(Word(r.top));
        put(Word(r.right));
        put(Word(r.bottom));
        const auto& segments = link->Path().Segments();
        put(segments.size());
        for (const auto& s : segments) {
            put(Word(s.get()));
            put(Word(s->orientation));
            put(Word(s->hasCrossings));
            fromOrigin(s->First());
            fromOrigin(s->Second());
            put(Word(s->crossings.get()));
            put(s->crossings->size());
            for (const LinkPoint& p : *s->crossings) {
                fromOrigin(p);
            }
        }
    }
}

}  // namespace

bool KeptCrossings::Unchanged(std::span<RoutedLink* const> links) const {
    if (!hasKept_) {
        return false;
    }
    std::size_t at = 0;
    bool same = true;
    EachWord(links, [&](std::uint64_t word) {
        same = same && at < kept_.size() && kept_[at] == word;
        ++at;
    });
    return same && at == kept_.size();
}

void KeptCrossings::KeepLaterPoints(std::vector<LaterPoints> later) {
    later_ = std::move(later);
    laterOf_.clear();
    for (const LaterPoints& l : later_) {
        laterOf_[l.list] = {l.count, l.path};
    }
}

std::optional<std::size_t> KeptCrossings::Update(std::span<RoutedLink* const> links,
                                                 std::span<RoutedLink* const> changed,
                                                 std::span<const LinkRect> regions) {
    if (!hasKept_ || painting_) {
        return std::nullopt;
    }
    // The segments of a changed link may be new ones: the lists of its old ones go with them.
    std::unordered_set<const LinkSegmentList*> paths;
    for (RoutedLink* link : changed) {
        paths.insert(&link->Path());
        for (const auto& segment : link->Path().Segments()) {
            segment->ClearCrossings();
        }
    }
    std::erase_if(laterOf_, [&](const auto& entry) { return paths.contains(entry.second.path); });
    const std::vector<LaterPoints> found = SweepOwnPassesWithin(links, regions);
    for (const LaterPoints& l : found) {
        if (l.count == 0) {
            laterOf_.erase(l.list);
        } else {
            laterOf_[l.list] = {l.count, l.path};
        }
    }
    RepeatLaterPoints(found);
    // What is kept word by word no longer tells these lists: the next paint that compares
    // finds them changed and sweeps, which finds later_ again.
    kept_.clear();
    later_.clear();
    return found.size();
}

bool KeptCrossings::BeginPaint(std::span<RoutedLink* const> links) {
    painting_ = true;
    beganUnchanged_ = Unchanged(links);
    if (beganUnchanged_) {
        // The lists are those that the last paint left, whose segments all still live: each
        // goes back to what its own pass gives it by dropping the later passes' repeats.
        for (const LaterPoints& l : later_) {
            l.list->resize(l.list->size() - l.count);
        }
        return false;
    }
    KeepLaterPoints(SweepOwnPasses(links));
    return true;
}

void KeptCrossings::FinishPaint(std::span<RoutedLink* const> links) {
    if (!painting_) {
        return;  // the repeats are in the lists already
    }
    painting_ = false;
    RepeatLaterPoints(later_);
    if (beganUnchanged_) {
        return;  // the words kept are those of these links, up to the shift they share
    }
    kept_.clear();
    EachWord(links, [&](std::uint64_t word) { kept_.push_back(word); });
    hasKept_ = true;
}

void KeptCrossings::DrawWithOwnPass(LinkSegmentList& path, const std::function<void()>& draw) {
    if (painting_ || laterOf_.empty()) {
        draw();
        return;
    }
    std::vector<LaterPoints> dropped;
    for (const auto& segment : path.Segments()) {
        CrossingList* list = segment->crossings.get();
        const auto later = laterOf_.find(list);
        if (later != laterOf_.end() && later->second.count > 0 &&
            list->size() >= later->second.count) {
            list->resize(list->size() - later->second.count);
            dropped.push_back({list, later->second.count});
        }
    }
    draw();
    RepeatLaterPoints(dropped);
}

}  // namespace vpx::links
