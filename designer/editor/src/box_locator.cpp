/*
 * Finds the box under a point without testing every box. The constructor files each box of the
 * document, in document order, under every 128-pixel cell its rectangle touches, or in a wide list
 * when that is over 64 cells. Find then tests only the point's cell and the wide boxes, and
 * answers with the earliest box in document order that holds the point, edges included. Links and
 * inverted rectangles are never filed.
 */
#include "vpx/editor/box_locator.h"

#include "vpx/document/cntr_item.h"

namespace vpx::editor {

namespace {

constexpr int CellShift = 7;            // cells of 128 x 128 pixels, about one box each
constexpr std::int64_t MostCells = 64;  // a box over more cells is kept aside

bool Holds(const LinkRect& r, LinkPoint p) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// The cell of a coordinate; the shift rounds down, negative coordinates included.
std::int64_t CellOf(std::int32_t coordinate) {
    return std::int64_t{coordinate} >> CellShift;
}

}  // namespace

std::uint64_t BoxLocator::CellKey(std::int64_t column, std::int64_t row) {
    // Each coordinate keeps its low 32 bits, so a negative cell such as -1 still packs to a key
    // distinct from every non-negative one.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
           static_cast<std::uint32_t>(row);
}

BoxLocator::BoxLocator(const document::CStatewrightDoc& document) {
    for (const auto& item : document.Items()) {
        if (item->IsLink()) {
            continue;
        }
        const ole::Rect& r = item->m_rect;
        const LinkRect rect{r.left, r.top, r.right, r.bottom};
        if (rect.left > rect.right || rect.top > rect.bottom) {
            continue;  // holds no point
        }
        const auto place = static_cast<std::uint32_t>(boxes_.size());
        boxes_.push_back({rect, item.get()});
        // Example: a box from x 0 to 300 spans cells 0 to 2, three columns, and from y 10 to 100
        // one row, so it is filed in three cells.
        const std::int64_t columns = CellOf(rect.right) - CellOf(rect.left) + 1;
        const std::int64_t rows = CellOf(rect.bottom) - CellOf(rect.top) + 1;
        if (columns * rows > MostCells) {
            wide_.push_back(place);
            continue;
        }
        for (std::int64_t column = CellOf(rect.left); column <= CellOf(rect.right); ++column) {
            for (std::int64_t row = CellOf(rect.top); row <= CellOf(rect.bottom); ++row) {
                cells_[CellKey(column, row)].push_back(place);
            }
        }
    }
}

CStatewrightCntrItem* BoxLocator::Find(LinkPoint p, const CStatewrightCntrItem* excluded) const {
    std::size_t found = boxes_.size();
    const auto holds = [&](std::uint32_t place) {
        return boxes_[place].item != excluded && Holds(boxes_[place].rect, p);
    };
    if (const auto cell = cells_.find(CellKey(CellOf(p.x), CellOf(p.y))); cell != cells_.end()) {
        for (const std::uint32_t place : cell->second) {
            if (holds(place)) {
                found = place;
                break;
            }
        }
    }
    for (const std::uint32_t place : wide_) {
        // Places rise in document order in both lists, so a wide box after the cell's hit cannot
        // be the earlier holder.
        if (place >= found) {
            break;
        }
        if (holds(place)) {
            found = place;
            break;
        }
    }
    return found < boxes_.size() ? boxes_[found].item : nullptr;
}

}  // namespace vpx::editor
