// Drags of segments of routed connectors, to random coordinates and to the coordinates an author
// aims at, three in a row: every result is still a connector from the start box to the end box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "route_test_support.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/path_check.h"
#include "vpx/links/segment_drag.h"

using namespace vpx;
using namespace vpx::links;

namespace {

constexpr int32_t kCodes[] = {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44};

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

// Where an author aims a drag to straighten a jog or line a segment up with a box: onto the
// coordinate of every segment end of the path and onto the edges and centres of both boxes,
// and one pixel either side of each edge.
std::vector<int32_t> AimedCoordinates(const SegmentPath& path, std::size_t index,
                                      const LinkRect& start, const LinkRect& end) {
    const bool horizontal = path[index].IsHorizontal();
    std::vector<int32_t> to;
    for (const PathSegment& s : path) {
        for (int32_t v : horizontal ? std::array{s.y1, s.y2} : std::array{s.x1, s.x2}) {
            to.push_back(v);
        }
    }
    for (const LinkRect& box : {start, end}) {
        const int32_t low = horizontal ? box.top : box.left;
        const int32_t high = horizontal ? box.bottom : box.right;
        for (int32_t v : {low - 1, low, low + 1, high - 1, high, high + 1, Mid(low, high)}) {
            to.push_back(v);
        }
    }
    std::sort(to.begin(), to.end());
    to.erase(std::unique(to.begin(), to.end()), to.end());
    return to;
}

// Boxes of an ordinary diagram, on a 10-pixel grid; every other pair touches or overlaps in x.
std::pair<LinkRect, LinkRect> GridBoxes(std::mt19937& rng) {
    std::uniform_int_distribution<int32_t> width(6, 15);
    std::uniform_int_distribution<int32_t> height(4, 10);
    std::uniform_int_distribution<int32_t> pos(-30, 30);
    while (true) {
        const LinkRect a{0, 0, width(rng) * 10, height(rng) * 10};
        LinkRect b{pos(rng) * 10, pos(rng) * 10, 0, 0};
        b.right = b.left + width(rng) * 10;
        b.bottom = b.top + height(rng) * 10;
        if (IsRectEmpty(IntersectRect(a, b))) {
            return {a, b};
        }
    }
}

TEST(SegmentDragProperty, AimedDragsKeepAConnectorBetweenTheBoxes) {
    std::mt19937 rng(4102);
    for (int pair = 0; pair < 250; ++pair) {
        const auto [start, end] =
            pair % 2 == 0 ? GridBoxes(rng) : std::pair{RandomBox(rng), RandomBox(rng)};
        if (!IsRectEmpty(IntersectRect(start, end))) {
            continue;
        }
        for (int32_t code : kCodes) {
            BasicRoutedLink link(&start, &end, code / 10, code % 10);
            NullListener listener;
            RouteLink(link, ClassifyBoxPlacement(end, start), &end, &start, listener);
            const SegmentPath routed = PathOf(link.Path());
            for (std::size_t index = 0; index < routed.size(); ++index) {
                for (int32_t to : AimedCoordinates(routed, index, start, end)) {
                    SegmentPath path = DragSegment(routed, start, end, index, to).path;
                    std::string history = "code " + std::to_string(code) + ", " +
                                          Boxes(start, end) + ": " + Describe(routed) +
                                          "| segment " + std::to_string(index + 1) + " to " +
                                          std::to_string(to) + ": " + Describe(path);
                    ASSERT_EQ(CheckConnector(path, start, end), std::nullopt) << history;
                    // Then two more aimed drags in a row.
                    for (int more = 0; more < 2; ++more) {
                        const std::size_t k = rng() % path.size();
                        const auto targets = AimedCoordinates(path, k, start, end);
                        const int32_t next = targets[rng() % targets.size()];
                        path = DragSegment(path, start, end, k, next).path;
                        history += "| segment " + std::to_string(k + 1) + " to " +
                                   std::to_string(next) + ": " + Describe(path);
                        ASSERT_EQ(CheckConnector(path, start, end), std::nullopt) << history;
                    }
                }
            }
        }
    }
}

}  // namespace
