#include "vpx/editor/item_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vpx::editor {
namespace {

// What a look at every rectangle finds.
std::vector<std::uint32_t> EveryMeeting(const std::vector<LinkRect>& rects, const LinkRect& area) {
    std::vector<std::uint32_t> places;
    for (std::uint32_t i = 0; i < rects.size(); ++i) {
        const LinkRect& r = rects[i];
        if (std::max(r.left, area.left) < std::min(r.right, area.right) &&
            std::max(r.top, area.top) < std::min(r.bottom, area.bottom)) {
            places.push_back(i);
        }
    }
    return places;
}

// The places that meet an area are those that a look at every rectangle finds, in order: small
// and wide rectangles, empty and inverted ones, negative and far coordinates, areas from a strip
// of a few pixels to more than the whole.
TEST(ItemGrid, FindsWhatALookAtEveryRectangleFinds) {
    std::mt19937 random(7);
    const auto between = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random);
    };
    const struct {
        const char* label;
        std::int32_t spread;  // coordinates within plus or minus this
        std::int32_t most;    // largest width and height
    } layouts[] = {{"boxes and links of a window", 2000, 300},
                   {"a tall diagram with long links", 70000, 20000},
                   {"far apart", 1000000000, 5000}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.label);
        std::vector<LinkRect> rects;
        for (int i = 0; i < 500; ++i) {
            const std::int32_t x = between(-layout.spread, layout.spread);
            const std::int32_t y = between(-layout.spread, layout.spread);
            rects.push_back({x, y, x + between(-5, layout.most), y + between(-5, layout.most)});
        }
        rects.push_back({});  // an item with nothing to draw
        ItemGrid grid;
        grid.Assign(rects);
        ASSERT_EQ(grid.Size(), rects.size());
        for (int i = 0; i < 200; ++i) {
            const std::int32_t x = between(-layout.spread, layout.spread);
            const std::int32_t y = between(-layout.spread, layout.spread);
            const LinkRect area{x, y, x + between(0, 3000), y + between(0, 3000)};
            EXPECT_EQ(grid.Meeting(area), EveryMeeting(rects, area))
                << area.left << ", " << area.top << ", " << area.right << ", " << area.bottom;
        }
        const LinkRect everything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
        EXPECT_EQ(grid.Meeting(everything), EveryMeeting(rects, everything));
    }
}

// A rectangle that only touches the area, or an area strip beside it, meets nothing.
TEST(ItemGrid, EdgesThatOnlyTouchDoNotMeet) {
    ItemGrid grid;
    const std::vector<LinkRect> rects{{0, 0, 256, 256}, {256, 0, 300, 10}};
    grid.Assign(rects);
    EXPECT_EQ(grid.Meeting({256, 256, 400, 400}), std::vector<std::uint32_t>{});
    EXPECT_EQ(grid.Meeting({255, 0, 257, 1}), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(grid.Meeting({300, 0, 310, 10}), std::vector<std::uint32_t>{});
}

}  // namespace
}  // namespace vpx::editor
