#include "vpx/editor/box_locator.h"

#include <gtest/gtest.h>

#include <random>

#include "editor_fixture.h"

namespace vpx::editor::testing {
namespace {

// The rule of a link's end: the first item in document order that is not a link, not the
// excluded item, and whose stored rectangle holds the point with its edges.
CStatewrightCntrItem* FirstBoxHolding(const document::CStatewrightDoc& doc, LinkPoint p,
                                      const CStatewrightCntrItem* excluded) {
    for (const auto& item : doc.Items()) {
        const ole::Rect& r = item->m_rect;
        if (item.get() != excluded && !item->IsLink() && r.left <= p.x && p.x <= r.right &&
            r.top <= p.y && p.y <= r.bottom) {
            return item.get();
        }
    }
    return nullptr;
}

using BoxLocatorTest = EditorTest;

// Random documents: boxes that overlap, boxes stored right to left or upside down, boxes far
// wider than the grid's cells, negative and extreme coordinates, and links lying over boxes.
// Points are taken on the rectangles' edges and corners as well as anywhere.
TEST_F(BoxLocatorTest, FindsWhatAWalkOfTheItemsFinds) {
    std::mt19937 rng(11);
    const auto clamped = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    for (int round = 0; round < 40; ++round) {
        document::CStatewrightDoc diagram;
        const std::int32_t span = round % 4 == 3 ? 2000000000 : 3000;
        std::uniform_int_distribution<std::int32_t> at(-span / 2, span / 2);
        std::uniform_int_distribution<std::int32_t> size(-20, round % 2 == 0 ? 300 : 20000);
        std::vector<CStatewrightCntrItem*> items;
        for (int i = 0; i < 60; ++i) {
            CStatewrightCntrItem* item =
                rng() % 6 == 0 ? diagram.CreateLinkItem() : &diagram.NewItem();
            ASSERT_NE(item, nullptr);
            const std::int32_t x = at(rng);
            const std::int32_t y = at(rng);
            item->m_rect = {x, y, clamped(std::int64_t{x} + size(rng)),
                            clamped(std::int64_t{y} + size(rng))};
            items.push_back(item);
        }
        const BoxLocator boxes(diagram);
        for (int k = 0; k < 400; ++k) {
            const ole::Rect& r = items[rng() % items.size()]->m_rect;
            const LinkPoint points[] = {
                {at(rng), at(rng)}, {r.left, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            const LinkPoint p = points[k % 4];
            const CStatewrightCntrItem* excluded = items[rng() % items.size()];
            for (const CStatewrightCntrItem* without :
                 {excluded, static_cast<const CStatewrightCntrItem*>(nullptr)}) {
                ASSERT_EQ(boxes.Find(p, without), FirstBoxHolding(diagram, p, without))
                    << "round " << round << ", point (" << p.x << ", " << p.y << ")";
            }
        }
    }
}

}  // namespace
}  // namespace vpx::editor::testing
