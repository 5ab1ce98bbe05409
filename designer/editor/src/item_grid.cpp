/*
 * Indexes a list of rectangles by 256-pixel cells so that the rectangles meeting an area can be
 * found quickly. Assign files each non-empty rectangle under every cell it covers, in one flat
 * array: start_[cell] to start_[cell + 1] bounds that cell's entries in at_. Rectangles that cover
 * too many cells, or all of them when the grid would grow too large, are kept in wide_. Meeting
 * scans wide_ and the cells under the area, tests each candidate for a real intersection, and
 * returns sorted places with no duplicates, as indices into the span given to Assign.
 */
#include "vpx/editor/item_grid.h"

#include <algorithm>

namespace vpx::editor {

namespace {

constexpr int CellShift = 8;                     // cells of 256 x 256 pixels
constexpr std::int64_t MostCells = 64;           // a rectangle over more cells is kept aside
constexpr std::int64_t MostGridCells = 1 << 22;  // a grid larger than this files nothing

bool Meets(const LinkRect& a, const LinkRect& b) {
    return !IsRectEmpty(IntersectRect(a, b));
}

// The cells that the pixels of r lie in (r not empty): its last pixel is one left of and above
// its right and bottom edges.
struct CellSpan {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
    std::int64_t Count() const { return (right - left + 1) * (bottom - top + 1); }
};

// Right and bottom are exclusive, so their last pixel is used: left 0 with right 256 gives columns
// 0 to 0, and right 257 gives columns 0 to 1. Shifting the 64-bit values rounds negative
// coordinates down, so -1 falls in cell -1.
CellSpan CellsOf(const LinkRect& r) {
    return {std::int64_t{r.left} >> CellShift, std::int64_t{r.top} >> CellShift,
            (std::int64_t{r.right} - 1) >> CellShift, (std::int64_t{r.bottom} - 1) >> CellShift};
}

}  // namespace

// Column-major layout: with left_ 2, top_ 5 and rows_ 3, cell (4, 6) is at index (4 - 2) * 3 + (6
// - 5) = 7. The column and row must lie inside the grid.
std::size_t ItemGrid::CellIndex(std::int64_t column, std::int64_t row) const {
    return static_cast<std::size_t>((column - left_) * rows_ + (row - top_));
}

void ItemGrid::Assign(std::span<const LinkRect> rects) {
    rects_.assign(rects.begin(), rects.end());
    start_.clear();
    at_.clear();
    wide_.clear();
    columns_ = rows_ = 0;
    // The cells under the rectangles that are filed; the others are kept aside.
    std::vector<std::uint32_t> filed;
    // Starts as an empty span, and the first filed rectangle replaces it.
    CellSpan all{0, 0, -1, -1};
    for (std::uint32_t place = 0; place < rects_.size(); ++place) {
        if (IsRectEmpty(rects_[place])) {
            continue;
        }
        const CellSpan span = CellsOf(rects_[place]);
        // For example, a rectangle that spans 9 by 8 cells (72 cells) is kept in wide_ instead.
        if (span.Count() > MostCells) {
            wide_.push_back(place);
            continue;
        }
        all = filed.empty()
                  ? span
                  : CellSpan{std::min(all.left, span.left), std::min(all.top, span.top),
                             std::max(all.right, span.right), std::max(all.bottom, span.bottom)};
        filed.push_back(place);
    }
    // When the grid would be too large, every filed place moves to wide_. Sorting keeps wide_ in
    // increasing place order after the two runs are merged.
    if (!filed.empty() && all.Count() > MostGridCells) {
        wide_.insert(wide_.end(), filed.begin(), filed.end());
        std::sort(wide_.begin(), wide_.end());
        filed.clear();
    }
    if (filed.empty()) {
        return;
    }
    left_ = all.left;
    top_ = all.top;
    columns_ = all.right - all.left + 1;
    rows_ = all.bottom - all.top + 1;
    // Counted first, then laid out cell after cell, the places in increasing order.
    start_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    const auto eachCell = [&](std::uint32_t place, auto&& fn) {
        const CellSpan span = CellsOf(rects_[place]);
        for (std::int64_t column = span.left; column <= span.right; ++column) {
            for (std::int64_t row = span.top; row <= span.bottom; ++row) {
                fn(CellIndex(column, row));
            }
        }
    };
    for (std::uint32_t place : filed) {
        eachCell(place, [&](std::size_t cell) { ++start_[cell + 1]; });
    }
    for (std::size_t cell = 1; cell < start_.size(); ++cell) {
        start_[cell] += start_[cell - 1];
    }
    at_.resize(start_.back());
    // Each cell's write position starts at its offset. Filing the places in increasing order keeps
    // every cell's entries sorted.
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::uint32_t place : filed) {
        eachCell(place, [&](std::size_t cell) { at_[next[cell]++] = place; });
    }
}

// An empty area returns nothing. A rectangle found in several cells is removed from the result
// after sorting.
std::vector<std::uint32_t> ItemGrid::Meeting(const LinkRect& area) const {
    std::vector<std::uint32_t> places;
    if (IsRectEmpty(area)) {
        return places;
    }
    const auto take = [&](std::uint32_t place) {
        if (Meets(rects_[place], area)) {
            places.push_back(place);
        }
    };
    std::for_each(wide_.begin(), wide_.end(), take);
    if (columns_ > 0) {
        const CellSpan span = CellsOf(area);
        // The area's cell span is clamped to the grid, so an area lying wholly outside it scans no
        // cells.
        const std::int64_t right = std::min(span.right, left_ + columns_ - 1);
        const std::int64_t bottom = std::min(span.bottom, top_ + rows_ - 1);
        for (std::int64_t column = std::max(span.left, left_); column <= right; ++column) {
            for (std::int64_t row = std::max(span.top, top_); row <= bottom; ++row) {
                const std::size_t cell = CellIndex(column, row);
                std::for_each(at_.begin() + start_[cell], at_.begin() + start_[cell + 1], take);
            }
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

}  // namespace vpx::editor
