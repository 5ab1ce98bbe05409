// The crossings of every link in one go, for the view's paint. The segments are copied into flat
// arrays and the diagram is cut into a grid of cells: columns ("slabs") across x and rows
// ("bands") across y. Each vertical is filed in the cells of its column that its height spans,
// sorted by x; each horizontal is listed, in diagram and path order, in every column that its
// length spans, and meets in a column only the verticals of its own band within its length.
//
// The horizontals are taken in diagram and path order, which is the order in which the
// link-by-link passes append the points, so the lists come out in that order without sorting:
// each vertical gets at once the points of its own link's pass, and since those come in the
// order of the links, the points that the later links' passes append once more at the end of
// the paint are the last ones of its list, of which only the count is kept. The columns
// are taken one at a time, so that the points are written to the lists of a few verticals at a
// time rather than all over the diagram.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vpx/links/link_crossings.h"

namespace vpx::links {

namespace {

struct Horizontal {
    int32_t y;
    int32_t xlo;
    int32_t xhi;
    uint32_t link;  // place of its link among the passing links
};

struct Vertical {
    int32_t x;
    int32_t ylo;
    int32_t yhi;
    uint32_t link;
    LinkSegment* segment;
};

// A vertical as filed in a cell: what the scan of a horizontal reads, side by side, its
// link's rectangle included.
struct Filed {
    int32_t x;
    int32_t ylo;
    int32_t yhi;
    uint32_t link;
    uint32_t vertical;
    CrossingList* crossings;
    LinkRect rect;
};

// 0 or 1: conditions combined with '&' as bits are all evaluated, without a branch.
constexpr uint32_t Bit(bool condition) {
    return static_cast<uint32_t>(condition);
}

// Without branches (the scan tests it for most of the verticals it meets).
bool RectsOverlap(const LinkRect& a, const LinkRect& b) {
    return (Bit(std::max(a.left, b.left) < std::min(a.right, b.right)) &
            Bit(std::max(a.top, b.top) < std::min(a.bottom, b.bottom))) != 0;
}

// Groups laid out one after the other in one array: start holds one slot more than there are
// groups, with the size of group g in start[g + 1]; on return start[g] is where group g begins
// and the last slot the total.
template <typename T>
void SizesToStarts(std::vector<T>& start) {
    for (std::size_t g = 0; g + 1 < start.size(); ++g) {
        start[g + 1] += start[g];
    }
}

}  // namespace

namespace detail {

class CrossingSweep {
  public:
    // With regions, only the verticals that meet one of them are given their lists (the others
    // are left as they are), against the horizontals that may cross them.
    explicit CrossingSweep(std::span<RoutedLink* const> links,
                           std::span<const LinkRect> regions = {})
        : within_(!regions.empty()) {
        for (RoutedLink* link : links) {
            if (link == nullptr || link->IsSelfLoop()) {
                continue;
            }
            const auto place = static_cast<uint32_t>(rects_.size());
            rects_.push_back(NormalizeRect(link->Rect()));
            paths_.push_back(&link->Path());
            for (const auto& s : link->Path().Segments()) {
                if (s->IsHorizontal() || (within_ && !MeetsAny(*s, regions))) {
                    continue;
                }
                s->ClearCrossings();  // its own pass starts so
                verticals_.push_back(
                    {s->x1, std::min(s->y1, s->y2), std::max(s->y1, s->y2), place, s.get()});
            }
        }
        ListCrossed(links);
        if (horizontals_.empty() || verticals_.empty()) {
            return;
        }
        ChooseBands();
        ChooseSlabs();
        FileVerticals();
        ListHorizontals();
        FindCrossings();
    }

    // The lists to which the later links' passes append points once more, each with how many
    // (see RepeatLaterPoints).
    std::vector<LaterPoints> TakeLaterPoints() {
        std::vector<LaterPoints> later;
        // No count was kept when there was nothing to cross. Within regions every vertical
        // given its lists is told of, with none too.
        for (std::size_t v = 0; v < verticals_.size(); ++v) {
            const uint32_t count = v < laterCount_.size() ? laterCount_[v] : 0;
            if (count != 0 || within_) {
                later.push_back(
                    {verticals_[v].segment->crossings.get(), count, paths_[verticals_[v].link]});
            }
        }
        laterCount_.clear();
        return later;
    }

  private:
    static bool MeetsAny(const LinkSegment& vertical, std::span<const LinkRect> regions) {
        const int32_t ylo = std::min(vertical.y1, vertical.y2);
        const int32_t yhi = std::max(vertical.y1, vertical.y2);
        return std::ranges::any_of(regions, [&](const LinkRect& r) {
            return vertical.x1 >= r.left && vertical.x1 < r.right && yhi >= r.top && ylo < r.bottom;
        });
    }

    // The horizontals in diagram and path order; within regions, only those that may cross a
    // vertical taken.
    void ListCrossed(std::span<RoutedLink* const> links) {
        if (within_ && verticals_.empty()) {
            return;
        }
        int32_t xlo = INT32_MAX;
        int32_t xhi = INT32_MIN;
        int32_t ylo = INT32_MAX;
        int32_t yhi = INT32_MIN;
        for (const Vertical& v : verticals_) {
            xlo = std::min(xlo, v.x);
            xhi = std::max(xhi, v.x);
            ylo = std::min(ylo, v.ylo);
            yhi = std::max(yhi, v.yhi);
        }
        uint32_t place = 0;
        for (RoutedLink* link : links) {
            if (link == nullptr || link->IsSelfLoop()) {
                continue;
            }
            for (const auto& s : link->Path().Segments()) {
                if (!s->IsHorizontal()) {
                    continue;
                }
                const Horizontal h{s->y1, std::min(s->x1, s->x2), std::max(s->x1, s->x2), place};
                if (!within_ || (h.y > ylo && h.y < yhi && h.xlo < xhi && h.xhi > xlo)) {
                    horizontals_.push_back(h);
                }
                if (!within_) {
                    s->ClearCrossings();  // its own pass starts so
                }
            }
            ++place;
        }
    }

    std::size_t Band(int32_t y) const {
        return static_cast<std::size_t>((int64_t{y} - ymin_) >> bandShift_);
    }
    std::size_t Slab(int32_t x) const {
        return static_cast<std::size_t>((int64_t{x} - xmin_) >> slabShift_);
    }
    std::size_t Cell(std::size_t slab, std::size_t band) const { return slab * bands_ + band; }

    // Bands about as high as a vertical is long, so that each lies in a few of them; their
    // heights are powers of two, so that a level finds its band by a shift.
    void ChooseBands() {
        const auto [lo, hi] =
            std::minmax_element(horizontals_.begin(), horizontals_.end(),
                                [](const Horizontal& a, const Horizontal& b) { return a.y < b.y; });
        ymin_ = lo->y;
        ymax_ = hi->y;
        const int64_t range = int64_t{ymax_} - ymin_ + 1;
        int64_t length = 0;
        for (const Vertical& v : verticals_) {
            length += std::min<int64_t>(int64_t{v.yhi} - v.ylo, range);
        }
        constexpr int64_t kMostBands = 1 << 16;
        constexpr int64_t kBandsPerVertical = 2;
        const int64_t wanted = std::max(
            int64_t{1}, length / static_cast<int64_t>(verticals_.size()) / kBandsPerVertical);
        bandShift_ = 0;
        while ((int64_t{2} << bandShift_) <= wanted || ((range - 1) >> bandShift_) >= kMostBands) {
            ++bandShift_;
        }
        bands_ = static_cast<std::size_t>(((range - 1) >> bandShift_) + 1);
    }

    // Columns of about a thousand verticals each, with no more cells in all than a few per
    // vertical; their widths are powers of two too.
    void ChooseSlabs() {
        const auto [lo, hi] =
            std::minmax_element(verticals_.begin(), verticals_.end(),
                                [](const Vertical& a, const Vertical& b) { return a.x < b.x; });
        xmin_ = lo->x;
        xmax_ = hi->x;
        const int64_t range = int64_t{xmax_} - xmin_ + 1;
        constexpr std::size_t kVerticalsPerSlab = 1024;
        constexpr std::size_t kCellsPerVertical = 4;
        const std::size_t most =
            std::max<std::size_t>(1, std::min(verticals_.size() / kVerticalsPerSlab,
                                              verticals_.size() * kCellsPerVertical / bands_));
        slabShift_ = 0;
        while (static_cast<std::size_t>((range - 1) >> slabShift_) >= most) {
            ++slabShift_;
        }
        slabs_ = static_cast<std::size_t>(((range - 1) >> slabShift_) + 1);
    }

    // The verticals' places ordered by x (equal x in path order): a radix sort in three
    // passes of eleven bits over the distance from the leftmost.
    std::vector<uint32_t> SortedByX() const {
        const auto key = [&](uint32_t i) {
            return static_cast<uint32_t>(int64_t{verticals_[i].x} - xmin_);
        };
        std::vector<uint32_t> order(verticals_.size());
        for (uint32_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::vector<uint32_t> next(order.size());
        constexpr uint32_t kBits = 11;
        for (uint32_t pass = 0; pass < 3; ++pass) {
            const uint32_t shift = pass * kBits;
            std::vector<uint32_t> start((1U << kBits) + 1, 0);
            for (const uint32_t i : order) {
                ++start[((key(i) >> shift) & ((1U << kBits) - 1)) + 1];
            }
            SizesToStarts(start);
            for (const uint32_t i : order) {
                next[start[(key(i) >> shift) & ((1U << kBits) - 1)]++] = i;
            }
            order.swap(next);
        }
        return order;
    }

    // Files every vertical into each cell of its column that its height spans, sorted by x
    // within the cell.
    void FileVerticals() {
        cellStart_.assign(slabs_ * bands_ + 1, 0);
        // Taken from left to right, the verticals land in each cell already sorted by x.
        const std::vector<uint32_t> byX = SortedByX();
        const auto each = [&](auto&& file) {
            for (const uint32_t i : byX) {
                const Vertical& v = verticals_[i];
                if (v.yhi <= ymin_ || v.ylo >= ymax_) {
                    continue;  // no horizontal lies strictly within its height
                }
                const std::size_t slab = Slab(v.x);
                const std::size_t last = Band(std::min(v.yhi, ymax_));
                for (std::size_t b = Band(std::max(v.ylo, ymin_)); b <= last; ++b) {
                    file(Cell(slab, b), i);
                }
            }
        };
        each([&](std::size_t cell, uint32_t) { ++cellStart_[cell + 1]; });
        SizesToStarts(cellStart_);
        filed_.resize(cellStart_.back());
        std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
        each([&](std::size_t cell, uint32_t i) {
            const Vertical& v = verticals_[i];
            filed_[fill[cell]++] = {
                v.x, v.ylo, v.yhi, v.link, i, v.segment->crossings.get(), rects_[v.link]};
        });
        std::size_t largest = 0;
        for (std::size_t c = 0; c + 1 < cellStart_.size(); ++c) {
            largest = std::max<std::size_t>(largest, cellStart_[c + 1] - cellStart_[c]);
        }
        crossed_.resize(largest);
    }

    // Lists every horizontal, in diagram and path order, in each column that may hold a vertical
    // strictly within its length.
    void ListHorizontals() {
        slabStart_.assign(slabs_ + 1, 0);
        const auto each = [&](auto&& list) {
            for (uint32_t i = 0; i < horizontals_.size(); ++i) {
                const Horizontal& h = horizontals_[i];
                if (h.xhi <= xmin_ || h.xlo >= xmax_ || h.xhi - int64_t{h.xlo} < 2) {
                    continue;  // no vertical lies strictly within its length
                }
                const std::size_t last = Slab(std::min(h.xhi - 1, xmax_));
                for (std::size_t s = Slab(std::max(h.xlo + 1, xmin_)); s <= last; ++s) {
                    list(s, i);
                }
            }
        };
        each([&](std::size_t slab, uint32_t) { ++slabStart_[slab + 1]; });
        SizesToStarts(slabStart_);
        listed_.resize(slabStart_.back());
        std::vector<uint32_t> fill(slabStart_.begin(), slabStart_.end() - 1);
        each([&](std::size_t slab, uint32_t i) { listed_[fill[slab]++] = i; });
    }

    // Every crossing of a horizontal and a vertical of two links whose rectangles overlap, a
    // column at a time and, within it, in the order of the horizontals. Each vertical's list
    // gets the points of its own link's pass straight away; of the points that a later link's
    // pass appends once more, only the count is kept. Most verticals that a horizontal meets
    // within its length do cross it, which no branch predicts: the crossed ones are gathered
    // without a branch first, then written.
    void FindCrossings() {
        laterCount_.assign(verticals_.size(), 0);
        for (std::size_t slab = 0; slab < slabs_; ++slab) {
            for (uint32_t k = slabStart_[slab]; k < slabStart_[slab + 1]; ++k) {
                const Horizontal& h = horizontals_[listed_[k]];
                const std::size_t cell = Cell(slab, Band(h.y));
                const auto begin = filed_.begin() + cellStart_[cell];
                const auto end = filed_.begin() + cellStart_[cell + 1];
                auto it = std::upper_bound(begin, end, h.xlo,
                                           [](int32_t x, const Filed& v) { return x < v.x; });
                const LinkRect rect = rects_[h.link];
                std::size_t crossed = 0;
                for (; it != end && it->x < h.xhi; ++it) {
                    crossed_[crossed] = &*it;
                    crossed += Bit(it->ylo < h.y) & Bit(h.y < it->yhi) & Bit(it->link != h.link) &
                               Bit(RectsOverlap(it->rect, rect));
                }
                for (std::size_t c = 0; c < crossed; ++c) {
                    const Filed& v = *crossed_[c];
                    v.crossings->push_back({v.x, h.y});
                    laterCount_[v.vertical] += Bit(h.link > v.link);
                }
            }
        }
        for (const Vertical& v : verticals_) {
            v.segment->hasCrossings = v.segment->crossings->empty() ? 0 : 1;
        }
    }

    bool within_ = false;                        // only the verticals within some regions
    std::vector<LinkRect> rects_;                // of each passing link, by its place
    std::vector<const LinkSegmentList*> paths_;  // of each passing link, by its place
    std::vector<Horizontal> horizontals_;        // in diagram and path order
    std::vector<Vertical> verticals_;            // in diagram and path order
    int32_t ymin_ = 0;                           // the levels of the horizontals
    int32_t ymax_ = 0;
    int32_t xmin_ = 0;  // the places of the verticals
    int32_t xmax_ = 0;
    int bandShift_ = 0;  // bands are 2^bandShift_ high
    int slabShift_ = 0;  // columns are 2^slabShift_ wide
    std::size_t bands_ = 0;
    std::size_t slabs_ = 0;
    // Cell c's verticals are filed_[cellStart_[c], cellStart_[c + 1]).
    std::vector<uint32_t> cellStart_;
    std::vector<Filed> filed_;
    std::vector<uint32_t> slabStart_;    // column s's horizontals: listed_[slabStart_[s], ...)
    std::vector<uint32_t> listed_;       // places in horizontals_
    std::vector<const Filed*> crossed_;  // by one horizontal; room for the largest cell
    // How many points of each vertical's list come from links after its own, which a later
    // link's pass appends once more.
    std::vector<uint32_t> laterCount_;
};

}  // namespace detail

void RepeatLaterPoints(std::span<const LaterPoints> later) {
    for (const LaterPoints& l : later) {
        CrossingList& list = *l.list;
        const std::size_t size = list.size();
        const std::size_t count = std::min<std::size_t>(l.count, size);
        list.resize(size + count);
        std::copy(list.begin() + static_cast<std::ptrdiff_t>(size - count),
                  list.begin() + static_cast<std::ptrdiff_t>(size),
                  list.begin() + static_cast<std::ptrdiff_t>(size));
    }
}

std::vector<LaterPoints> SweepOwnPasses(std::span<RoutedLink* const> links) {
    return detail::CrossingSweep(links).TakeLaterPoints();
}

std::vector<LaterPoints> SweepOwnPassesWithin(std::span<RoutedLink* const> links,
                                              std::span<const LinkRect> regions) {
    if (regions.empty()) {
        return {};
    }
    return detail::CrossingSweep(links, regions).TakeLaterPoints();
}

void FindAllLinkCrossings(std::span<RoutedLink* const> links) {
    RepeatLaterPoints(SweepOwnPasses(links));
}

}  // namespace vpx::links
