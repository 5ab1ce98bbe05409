// Rectangles filed by their place in a list (a document's items in document order) in a grid of
// cells, so that the places of those that meet an area are found from the cells under the area
// rather than by a look at every rectangle: a repaint of a strip of the window costs the items
// in the strip.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vpx/shared/link_rect.h"

namespace vpx::editor {

class ItemGrid {
  public:
    // Files rects[i] under place i (an empty rectangle meets nothing).
    void Assign(std::span<const LinkRect> rects);
    std::size_t Size() const { return rects_.size(); }
    // The places of the rectangles that share a pixel with area (right and bottom exclusive),
    // in increasing order.
    std::vector<std::uint32_t> Meeting(const LinkRect& area) const;

  private:
    std::size_t CellIndex(std::int64_t column, std::int64_t row) const;

    std::vector<LinkRect> rects_;
    // The cells cover the rectangles filed in them: columns x rows cells from (left, top), in
    // cells of the grid's size. Cell c holds the places at[start[c]] to at[start[c + 1]] - 1,
    // in increasing order.
    std::int64_t left_ = 0;
    std::int64_t top_ = 0;
    std::int64_t columns_ = 0;
    std::int64_t rows_ = 0;
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> at_;
    // Rectangles over too many cells to file in each: looked at for every area.
    std::vector<std::uint32_t> wide_;
};

}  // namespace vpx::editor
