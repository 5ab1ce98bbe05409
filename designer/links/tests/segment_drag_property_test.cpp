// Random drags of random segments of routed connectors, three in a row: every result is still a
// connector from the start box to the end box.
#include <gtest/gtest.h>

#include <random>

#include "route_test_support.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/path_check.h"
#include "vpx/links/segment_drag.h"

using namespace vpx;
using namespace vpx::links;

namespace {

TEST(SegmentDragProperty, RandomDragsKeepAConnectorBetweenTheBoxes) {
    std::mt19937 rng(4120);
    std::uniform_int_distribution<int32_t> coordinate(-600, 600);
    std::uniform_int_distribution<int32_t> side(1, 4);
    int links = 0;
    while (links < 4000) {
        const LinkRect start = RandomBox(rng);
        const LinkRect end = RandomBox(rng);
        if (!IsRectEmpty(IntersectRect(start, end))) {
            continue;
        }
        ++links;
        BasicRoutedLink link(&start, &end, side(rng), side(rng));
        NullListener listener;
        RouteLink(link, ClassifyBoxPlacement(end, start), &end, &start, listener);
        SegmentPath path = PathOf(link.Path());
        std::string history = "code " + std::to_string(link.StartSide() * 10 + link.EndSide()) +
                              ", " + Boxes(start, end) + ": " + Describe(path);
        for (int drag = 0; drag < 3; ++drag) {
            const std::size_t index = rng() % path.size();
            const int32_t to = coordinate(rng);
            path = DragSegment(path, start, end, index, to).path;
            history += "| segment " + std::to_string(index + 1) + " to " + std::to_string(to) +
                       ": " + Describe(path);
            ASSERT_EQ(CheckConnector(path, start, end), std::nullopt) << history;
        }
    }
}

}  // namespace
