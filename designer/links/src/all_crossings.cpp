// The crossings of every link in one go, for the view's paint. The segments are copied into flat
// arrays; verticals are filed into horizontal bands of the diagram, sorted by x, so that each
// horizontal meets only the verticals of its own band within its length. The horizontals are
// taken in diagram and path order, which is the order in which the link-by-link passes append
// the points, so the lists come out in that order without sorting: each vertical gets at once
// the points of its own link's pass, and the points that a later link's pass appends once more
// are kept, in pass order, for the end of the paint.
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

// A vertical as filed in a band: what the scan of a horizontal reads, side by side.
struct Filed {
    int32_t x;
    int32_t ylo;
    int32_t yhi;
    uint32_t link;
    uint32_t vertical;
};

struct Crossing {
    uint32_t vertical;
    LinkPoint point;
};

bool RectsOverlap(const LinkRect& a, const LinkRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

namespace detail {

class CrossingSweep {
  public:
    explicit CrossingSweep(std::span<RoutedLink* const> links) {
        for (RoutedLink* link : links) {
            if (link == nullptr || link->IsSelfLoop()) {
                continue;
            }
            const auto place = static_cast<uint32_t>(passing_.size());
            passing_.push_back(link);
            rects_.push_back(NormalizeRect(link->Rect()));
            for (const auto& s : link->Path().Segments()) {
                s->ClearCrossings();  // its own pass starts so
                if (s->IsHorizontal()) {
                    horizontals_.push_back(
                        {s->y1, std::min(s->x1, s->x2), std::max(s->x1, s->x2), place});
                } else {
                    verticals_.push_back(
                        {s->x1, std::min(s->y1, s->y2), std::max(s->y1, s->y2), place, s.get()});
                }
            }
        }
        FileVerticals();
        FindCrossings();
    }

    // Appends, in the order of the passes, the points that the pass of each link adds to the
    // links passed before it: where its horizontals cross their verticals.
    void Finish() {
        AppendByVertical(later_);
        later_.clear();
    }

  private:
    // Appends the points to their verticals, each vertical's in the order given, a vertical at
    // a time: the segments lie scattered in memory, the points do not.
    void AppendByVertical(const std::vector<Crossing>& crossings) {
        std::vector<uint32_t> start(verticals_.size() + 1, 0);
        for (const Crossing& c : crossings) {
            ++start[c.vertical + 1];
        }
        for (std::size_t v = 0; v < verticals_.size(); ++v) {
            start[v + 1] += start[v];
        }
        std::vector<LinkPoint> points(crossings.size());
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (const Crossing& c : crossings) {
            points[fill[c.vertical]++] = c.point;
        }
        for (std::size_t v = 0; v < verticals_.size(); ++v) {
            if (start[v] != start[v + 1]) {
                LinkSegment& segment = *verticals_[v].segment;
                segment.crossings->insert(segment.crossings->end(), points.begin() + start[v],
                                          points.begin() + start[v + 1]);
                segment.hasCrossings = 1;
            }
        }
    }

    std::size_t Band(int32_t y) const {
        return static_cast<std::size_t>((int64_t{y} - ymin_) >> shift_);
    }

    // The verticals' places ordered by x (equal x in path order): a radix sort in three
    // passes of eleven bits over the distance from the leftmost.
    std::vector<uint32_t> SortedByX() const {
        const int32_t xmin =
            std::min_element(verticals_.begin(), verticals_.end(),
                             [](const Vertical& a, const Vertical& b) { return a.x < b.x; })
                ->x;
        const auto key = [&](uint32_t i) {
            return static_cast<uint32_t>(int64_t{verticals_[i].x} - xmin);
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
            for (std::size_t d = 0; d + 1 < start.size(); ++d) {
                start[d + 1] += start[d];
            }
            for (const uint32_t i : order) {
                next[start[(key(i) >> shift) & ((1U << kBits) - 1)]++] = i;
            }
            order.swap(next);
        }
        return order;
    }

    // Files every vertical into each band it spans, sorted by x within the band.
    void FileVerticals() {
        if (horizontals_.empty() || verticals_.empty()) {
            bandStart_.assign(2, 0);
            return;
        }
        const auto [lo, hi] =
            std::minmax_element(horizontals_.begin(), horizontals_.end(),
                                [](const Horizontal& a, const Horizontal& b) { return a.y < b.y; });
        ymin_ = lo->y;
        const int32_t ymax = hi->y;
        const int64_t range = int64_t{ymax} - ymin_ + 1;
        // Bands about as high as a vertical is long: each lies in a few of them.
        int64_t length = 0;
        for (const Vertical& v : verticals_) {
            length += std::min<int64_t>(int64_t{v.yhi} - v.ylo, range);
        }
        // Band heights are powers of two, so that a level finds its band by a shift.
        constexpr int64_t kMostBands = 1 << 16;
        constexpr int64_t kBandsPerVertical = 2;
        const int64_t wanted = std::max(
            int64_t{1}, length / static_cast<int64_t>(verticals_.size()) / kBandsPerVertical);
        shift_ = 0;
        while ((int64_t{2} << shift_) <= wanted || ((range - 1) >> shift_) >= kMostBands) {
            ++shift_;
        }
        const auto bands = static_cast<std::size_t>(((range - 1) >> shift_) + 1);
        bandStart_.assign(bands + 1, 0);
        // Taken from left to right, the verticals land in each band already sorted by x.
        const std::vector<uint32_t> byX = SortedByX();
        const auto each = [&](auto&& file) {
            for (const uint32_t i : byX) {
                const Vertical& v = verticals_[i];
                if (v.yhi <= ymin_ || v.ylo >= ymax) {
                    continue;  // no horizontal lies strictly within its height
                }
                const std::size_t last = Band(std::min(v.yhi, ymax));
                for (std::size_t b = Band(std::max(v.ylo, ymin_)); b <= last; ++b) {
                    file(b, i);
                }
            }
        };
        each([&](std::size_t b, uint32_t) { ++bandStart_[b + 1]; });
        for (std::size_t b = 0; b < bands; ++b) {
            bandStart_[b + 1] += bandStart_[b];
        }
        filed_.resize(bandStart_[bands]);
        std::vector<std::size_t> fill(bandStart_.begin(), bandStart_.end() - 1);
        each([&](std::size_t b, uint32_t i) {
            const Vertical& v = verticals_[i];
            filed_[fill[b]++] = {v.x, v.ylo, v.yhi, v.link, i};
        });
    }

    // Every crossing of a horizontal and a vertical of two links whose rectangles overlap, in
    // the order of the horizontals. Each vertical's list gets the points of its own link's pass
    // straight away; the points that a later link's pass appends once more are kept by pass.
    void FindCrossings() {
        if (filed_.empty()) {
            return;
        }
        std::vector<Crossing> own;  // each vertical's points of its own link's pass
        for (const Horizontal& h : horizontals_) {
            const std::size_t band = Band(h.y);
            const auto begin = filed_.begin() + static_cast<std::ptrdiff_t>(bandStart_[band]);
            const auto end = filed_.begin() + static_cast<std::ptrdiff_t>(bandStart_[band + 1]);
            auto it = std::upper_bound(begin, end, h.xlo,
                                       [](int32_t x, const Filed& v) { return x < v.x; });
            for (; it != end && it->x < h.xhi; ++it) {
                if (it->ylo < h.y && h.y < it->yhi && passing_[it->link] != passing_[h.link] &&
                    RectsOverlap(rects_[it->link], rects_[h.link])) {
                    const Crossing crossing{it->vertical, {it->x, h.y}};
                    own.push_back(crossing);
                    if (h.link > it->link) {
                        later_.push_back(crossing);
                    }
                }
            }
        }
        AppendByVertical(own);
    }

    std::vector<RoutedLink*> passing_;
    std::vector<LinkRect> rects_;
    std::vector<Horizontal> horizontals_;  // in diagram and path order
    std::vector<Vertical> verticals_;      // in diagram and path order
    int32_t ymin_ = 0;
    int shift_ = 0;  // bands are 2^shift_ high
    std::vector<std::size_t> bandStart_;
    std::vector<Filed> filed_;
    std::vector<Crossing> later_;  // appended again by a later link's pass, in pass order
};

}  // namespace detail

DiagramCrossings::DiagramCrossings(std::span<RoutedLink* const> links)
    : sweep_(std::make_unique<detail::CrossingSweep>(links)) {}

DiagramCrossings::~DiagramCrossings() = default;

void DiagramCrossings::Finish() {
    sweep_->Finish();
}

void FindAllLinkCrossings(std::span<RoutedLink* const> links) {
    DiagramCrossings(links).Finish();
}

}  // namespace vpx::links
