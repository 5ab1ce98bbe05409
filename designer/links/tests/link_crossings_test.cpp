#include "vpx/links/link_crossings.h"

#include <gtest/gtest.h>

using namespace vpx;
using namespace vpx::links;

namespace {

TEST(CrossingPoint, OnlyStrictCrossingsOfAHorizontalAndAVerticalCount) {
    const LinkSegment h(100, 50, 200, 50, kHorizontal, 0);
    struct Case {
        const char* label;
        LinkSegment v;
        std::optional<LinkPoint> expected;
    };
    const Case cases[] = {
        {"through the middle", {150, 0, 150, 100, kVertical, 0}, LinkPoint{150, 50}},
        {"stored upward", {150, 100, 150, 0, kVertical, 0}, LinkPoint{150, 50}},
        {"meets at an end point", {100, 50, 100, 100, kVertical, 0}, std::nullopt},
        {"ends on the horizontal", {150, 50, 150, 100, kVertical, 0}, std::nullopt},
        {"beside it", {250, 0, 250, 100, kVertical, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrossingPoint(h, c.v), c.expected) << c.label;
        EXPECT_EQ(CrossingPoint(c.v, h), c.expected) << c.label << ", other order";
    }
    EXPECT_EQ(CrossingPoint(h, LinkSegment(100, 50, 200, 50, kHorizontal, 0)), std::nullopt);
}

// Two links that cross: L1 runs right at y 150 then down; L2 runs down at x 200 then right.
class TwoLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        l1.Path().AddSegment(100, 150, 300, 150, kHorizontal, 1);
        l1.Path().AddSegment(300, 150, 300, 300, kVertical, 1);
        l1.SetRect({100, 150, 300, 300});
        l2.Path().AddSegment(200, 100, 200, 250, kVertical, 1);
        l2.Path().AddSegment(200, 250, 400, 250, kHorizontal, 1);
        l2.SetRect({200, 100, 400, 250});
    }
    BasicRoutedLink l1;
    BasicRoutedLink l2;
    std::vector<RoutedLink*> all{&l1, &l2};
};

TEST_F(TwoLinks, EachPointGoesToTheVerticalSegmentOfThePair) {
    FindLinkCrossings(l1, all);
    const auto& l1Down = *l1.Path().Segments()[1];
    const auto& l2Down = *l2.Path().Segments()[0];
    EXPECT_EQ(*l2Down.crossings, (CrossingList{{200, 150}})) << "L1's horizontal over L2";
    EXPECT_EQ(*l1Down.crossings, (CrossingList{{300, 250}})) << "L2's horizontal over L1";
    EXPECT_EQ(l1Down.hasCrossings, 1);
    EXPECT_EQ(l2Down.hasCrossings, 1);
    EXPECT_EQ(l1.Path().Segments()[0]->hasCrossings, 0);
}

TEST_F(TwoLinks, OtherLinksKeepTheirPointsUntilTheirOwnPass) {
    FindLinkCrossings(l1, all);
    FindLinkCrossings(l2, all);
    EXPECT_EQ(*l1.Path().Segments()[1]->crossings, (CrossingList{{300, 250}, {300, 250}}))
        << "recorded by both passes";
    FindLinkCrossings(l1, all);
    EXPECT_EQ(*l1.Path().Segments()[1]->crossings, (CrossingList{{300, 250}}));
}

TEST_F(TwoLinks, LinksWhoseRectanglesOnlyTouchAreNotSearched) {
    l2.SetRect({300, 100, 400, 150});  // touches L1's rectangle at its top-right corner
    FindLinkCrossings(l1, all);
    EXPECT_TRUE(l2.Path().Segments()[0]->crossings->empty());
    EXPECT_TRUE(l1.Path().Segments()[1]->crossings->empty());
}

TEST_F(TwoLinks, SelfLoopsAreSkipped) {
    l2.SetSelfLoop(true);
    FindLinkCrossings(l1, all);
    EXPECT_TRUE(l2.Path().Segments()[0]->crossings->empty());
}

}  // namespace
