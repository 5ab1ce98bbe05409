// The box under a point, found without a walk of every item: the model's rebuild finds both ends
// of every link of a document this way.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vpx/document/document.h"
#include "vpx/shared/link_rect.h"

namespace vpx::editor {

using document::CStatewrightCntrItem;

class BoxLocator {
  public:
    // The items of document that are not links, with their rectangles as they stand; the
    // answers hold while those rectangles stay as they are.
    explicit BoxLocator(const document::CStatewrightDoc& document);

    // The first item in document order that is not a link, is not excluded and whose rectangle
    // holds p, its edges included (a rectangle stored right to left holds nothing); null when
    // there is none.
    CStatewrightCntrItem* Find(LinkPoint p, const CStatewrightCntrItem* excluded) const;

  private:
    struct Box {
        LinkRect rect;
        CStatewrightCntrItem* item;
    };
    static std::uint64_t CellKey(std::int64_t column, std::int64_t row);

    std::vector<Box> boxes_;  // in document order
    // The places in boxes_ of the boxes over each cell of the grid, in document order.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    // Boxes over too many cells to file in each: looked at for every point.
    std::vector<std::uint32_t> wide_;
};

}  // namespace vpx::editor
