// Every route code over many random pairs of boxes that do not overlap (touching allowed):
// the connector starts on its start side, ends on its end side, its segments alternate and join
// end to end, and the sides read back from its first and last segment are the code's sides. For
// boxes farther apart, no route runs through a box, no replacement route along a box's edge, and
// a new link's default route is route D wherever that runs clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "route_test_support.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/path_check.h"

using namespace vpx;
using namespace vpx::links;

namespace {

TEST(RouteProperty, EveryCodeConnectsItsTwoSidesForRandomBoxes) {
    std::mt19937 rng(20261214);
    int checked = 0;
    while (checked < 3000) {
        const LinkRect start = RandomBox(rng);
        const LinkRect end = RandomBox(rng);
        if (!IsRectEmpty(IntersectRect(start, end))) {
            continue;
        }
        ++checked;
        for (int32_t startSide = 1; startSide <= 4; ++startSide) {
            for (int32_t endSide = 1; endSide <= 4; ++endSide) {
                BasicRoutedLink link(&start, &end, startSide, endSide);
                NullListener listener;
                const Placement placement = ClassifyBoxPlacement(end, start);
                RouteLink(link, placement, &end, &start, listener);
                const SegmentPath path = PathOf(link.Path());
                const std::string where =
                    "code " + std::to_string(startSide * 10 + endSide) + " route " +
                    RouteName(SelectRoute(startSide * 10 + endSide, placement, end, start)) + ", " +
                    Boxes(start, end) + ": " + Describe(path);
                ASSERT_EQ(CheckConnector(path, start, end), std::nullopt) << where;
                ASSERT_TRUE(OnBoxSide(path.front().First(), start, startSide)) << where;
                ASSERT_TRUE(OnBoxSide(path.back().Second(), end, endSide)) << where;

                BasicRoutedLink readBack(&start, &end, 0, 0);
                CopyRouteSegments(readBack.Path(), link.Path());
                ComputeSides(readBack);
                ASSERT_EQ(readBack.StartSide(), startSide) << where;
                ASSERT_EQ(readBack.EndSide(), endSide) << where;
                ASSERT_EQ(readBack.Path().startSide, startSide) << where;
                ASSERT_EQ(readBack.Path().endSide, endSide) << where;
            }
        }
    }
}

// Returns true iff the route that the code's case chooses runs through one of the boxes, so
// that routing builds a replacement.
bool ReplacesItsTableRoute(int32_t code, Placement placement, const LinkRect& end,
                           const LinkRect& start) {
    return !RunsClearOfBoxes(PlanRoute(SelectRoute(code, placement, end, start), end, start), end,
                             start);
}

// Boxes at least twice the clearance apart, across or up and down.
bool FarApart(const LinkRect& a, const LinkRect& b) {
    const int32_t apart = 2 * kClearance;
    return b.left - a.right >= apart || a.left - b.right >= apart || b.top - a.bottom >= apart ||
           a.top - b.bottom >= apart;
}

// Runs check(start, end) on `count` random pairs of boxes far apart, until a check fails.
template <typename Check>
void ForBoxesFarApart(std::uint32_t seed, int count, Check check) {
    std::mt19937 rng(seed);
    for (int checked = 0; checked < count && !::testing::Test::HasFailure();) {
        const LinkRect start = RandomBox(rng);
        const LinkRect end = RandomBox(rng);
        if (FarApart(start, end)) {
            check(start, end);
            ++checked;
        }
    }
}

TEST(RouteProperty, NoRouteRunsThroughABoxOfBoxesTwiceTheClearanceApartNorAReplacementAlongOne) {
    ForBoxesFarApart(4103, 20000, [](const LinkRect& start, const LinkRect& end) {
        for (int32_t code : {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44}) {
            BasicRoutedLink link(&start, &end, code / 10, code % 10);
            NullListener listener;
            const Placement placement = ClassifyBoxPlacement(end, start);
            RouteLink(link, placement, &end, &start, listener);
            const SegmentPath path = PathOf(link.Path());
            const std::string where = "code " + std::to_string(code) + " route " +
                                      RouteName(SelectRoute(code, placement, end, start)) + ", " +
                                      Boxes(start, end) + ": " + Describe(path);
            ASSERT_EQ(RunsThroughBox(path, start), std::nullopt) << where;
            ASSERT_EQ(RunsThroughBox(path, end), std::nullopt) << where;
            ASSERT_EQ(CheckConnector(path, start, end), std::nullopt) << where;
            if (ReplacesItsTableRoute(code, placement, end, start)) {
                ASSERT_EQ(RunsAlongBox(path, start), std::nullopt) << where;
                ASSERT_EQ(RunsAlongBox(path, end), std::nullopt) << where;
            }
            ASSERT_TRUE(OnBoxSide(path.front().First(), start, code / 10)) << where;
            ASSERT_TRUE(OnBoxSide(path.back().Second(), end, code % 10)) << where;
        }
    });
}

// A new link between boxes twice the clearance apart runs through neither box, leaves the start
// box's bottom and enters the end box's bottom; wherever route D runs clear it is route D.
TEST(RouteProperty, DefaultRouteRunsThroughNoBoxAndIsRouteDWhereverThatRunsClear) {
    int replaced = 0;
    ForBoxesFarApart(4104, 20000, [&replaced](const LinkRect& start, const LinkRect& end) {
        BasicRoutedLink link(&start, &end, kSideBottom, kSideBottom);
        BuildDefaultRoute(link);
        const SegmentPath path = PathOf(link.Path());
        const std::string where = Boxes(start, end) + ": " + Describe(path);
        ASSERT_EQ(RunsThroughBox(path, start), std::nullopt) << where;
        ASSERT_EQ(RunsThroughBox(path, end), std::nullopt) << where;
        ASSERT_EQ(CheckConnector(path, start, end), std::nullopt) << where;
        ASSERT_TRUE(OnBoxSide(path.front().First(), start, kSideBottom)) << where;
        ASSERT_TRUE(OnBoxSide(path.back().Second(), end, kSideBottom)) << where;

        BasicRoutedLink d(&start, &end, kSideBottom, kSideBottom);
        BuildRouteSegments(d.Path(), PlanRoute(RouteId::D, end, start), kSideBottom);
        const SegmentPath routeD = PathOf(d.Path());
        if (!RunsThroughBox(routeD, start) && !RunsThroughBox(routeD, end)) {
            ASSERT_EQ(path, routeD) << where;
        } else {
            ++replaced;
        }
    });
    EXPECT_GT(replaced, 0) << "the boxes drawn include pairs where route D runs through a box";
}

}  // namespace
