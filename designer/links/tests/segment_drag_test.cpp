// The segment drag's repair on routes that the builders make, including the stored direction
// of the neighbours, the removal of neighbours reduced to nothing, and the stub and jog at a box.
#include <gtest/gtest.h>

#include "route_test_support.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/path_check.h"
#include "vpx/links/segment_drag.h"
#include "vpx/ui/message.h"

using namespace vpx;
using namespace vpx::links;

namespace {

constexpr LinkRect kStart{100, 100, 200, 160};
constexpr LinkRect kEndRightBelow{300, 250, 400, 310};

PathSegment V(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t flag) {
    return {x1, y1, x2, y2, kVertical, flag};
}
PathSegment H(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t flag) {
    return {x1, y1, x2, y2, kHorizontal, flag};
}

SegmentPath Routed(int32_t code, const LinkRect& start, const LinkRect& end) {
    BasicRoutedLink link(&start, &end, code / 10, code % 10);
    NullListener listener;
    RouteLink(link, ClassifyBoxPlacement(end, start), &end, &start, listener);
    return PathOf(link.Path());
}

// The default route (150,160)-(150,330), (150,330)-(350,330), (350,330)-(350,310).
SegmentPath DefaultRoute() {
    return Routed(11, kStart, kEndRightBelow);
}

std::pair<int32_t, int32_t> SidesOf(const SegmentPath& path, const LinkRect& start,
                                    const LinkRect& end) {
    BasicRoutedLink link(&start, &end, 1, 1);
    StorePath(link.Path(), path);
    ComputeSides(link);
    return {link.StartSide(), link.EndSide()};
}

TEST(SegmentDrag, MiddleOfDefaultRouteAboveBothBoxesFlipsBothStubs) {
    const auto result = DragSegment(DefaultRoute(), kStart, kEndRightBelow, 1, 50);
    const SegmentPath expected{V(150, 50, 150, 100, 1), H(150, 50, 350, 50, 0),
                               V(350, 50, 350, 250, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
    EXPECT_EQ(result.dragged, 1u);
    EXPECT_FALSE(result.refused);
    EXPECT_EQ(SidesOf(result.path, kStart, kEndRightBelow), std::make_pair(kSideTop, kSideTop));
}

TEST(SegmentDrag, MiddleOfDefaultRouteWithinEndBoxHeightRemovesTheLastStub) {
    const auto result = DragSegment(DefaultRoute(), kStart, kEndRightBelow, 1, 280);
    const SegmentPath expected{V(150, 160, 150, 280, 1), H(150, 280, 300, 280, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
    EXPECT_EQ(SidesOf(result.path, kStart, kEndRightBelow), std::make_pair(kSideBottom, kSideLeft));
}

TEST(SegmentDrag, FirstStubSidewaysAddsStubAndJogAndKeepsItsPointOnTheBox) {
    const auto result = DragSegment(DefaultRoute(), kStart, kEndRightBelow, 0, 120);
    // mid = ((160 + 330) / 2 + 160) / 2 = 202
    const SegmentPath expected{V(150, 160, 150, 202, 1), H(150, 202, 120, 202, 0),
                               V(120, 330, 120, 202, 0), H(120, 330, 350, 330, 0),
                               V(350, 330, 350, 310, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
    EXPECT_EQ(result.dragged, 2u);
    EXPECT_EQ(CheckConnector(result.path, kStart, kEndRightBelow), std::nullopt);
}

TEST(SegmentDrag, LastStubSidewaysAddsJogAndStubAtTheEndBox) {
    const auto result = DragSegment(DefaultRoute(), kStart, kEndRightBelow, 2, 380);
    // mid = ((330 + 310) / 2 + 310) / 2 = 315
    const SegmentPath expected{V(150, 160, 150, 330, 1), H(150, 330, 380, 330, 0),
                               V(380, 315, 380, 330, 0), H(380, 315, 350, 315, 0),
                               V(350, 315, 350, 310, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
    EXPECT_EQ(result.dragged, 2u);
}

TEST(SegmentDrag, LastVerticalWithEndFlagZeroMovesTheArrowHeadWithIt) {
    const LinkRect end{300, 250, 400, 310};
    const SegmentPath path{V(150, 160, 150, 200, 1), H(150, 200, 350, 200, 0),
                           V(350, 200, 350, 250, 0)};
    const auto result = DragSegment(path, kStart, end, 2, 370);
    const SegmentPath expected{V(150, 160, 150, 200, 1), H(150, 200, 370, 200, 0),
                               V(370, 200, 370, 250, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
}

TEST(SegmentDrag, MiddleVerticalMovesWithBothNeighboursWhateverTheirStoredDirection) {
    // Route 11a: its third segment is stored reversed, (80, 80) to (80, 180).
    const LinkRect end{120, 0, 220, 60};
    const auto result = DragSegment(Routed(11, kStart, end), kStart, end, 2, 60);
    const SegmentPath expected{V(150, 160, 150, 180, 1), H(150, 180, 60, 180, 0),
                               V(60, 80, 60, 180, 0), H(60, 80, 170, 80, 0),
                               V(170, 80, 170, 60, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
}

TEST(SegmentDrag, NeighbourStoredForwardFollowsAtTheEndThatMetTheSegment) {
    // Route 12a without reversed segments: (420, 200)-(420, 150) meets the dragged segment with
    // its first end point.
    const LinkRect end{300, 120, 400, 180};
    const auto result = DragSegment(Routed(12, kStart, end), kStart, end, 1, 250);
    const SegmentPath expected{V(150, 160, 150, 250, 1), H(150, 250, 420, 250, 0),
                               V(420, 250, 420, 150, 0), H(420, 150, 400, 150, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
}

TEST(SegmentDrag, LevelOfTheSegmentBeyondJoinsAcrossTheCollapsedNeighbour) {
    // Route 11a; its second segment is dragged to the level of its fourth: the third shrinks to
    // nothing and the fourth lies in line, so both go and the route keeps three segments.
    const LinkRect end{120, 0, 220, 60};
    const auto result = DragSegment(Routed(11, kStart, end), kStart, end, 1, 80);
    const SegmentPath expected{V(150, 100, 150, 80, 1), H(150, 80, 170, 80, 0),
                               V(170, 80, 170, 60, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
    EXPECT_EQ(SidesOf(result.path, kStart, end), std::make_pair(kSideTop, kSideBottom));
}

TEST(SegmentDrag, VerticalDraggedOntoTheEndStubLetsTheLevelBeforeEnterTheFacingSide) {
    // Route 13a; its third segment (x 250) dragged to x 350, the x of the stub into the end box.
    // The fourth shrinks to nothing; the level before it lies within the end box's height, so
    // it runs on to the end box's left side and the rest goes.
    const LinkRect end{300, 150, 400, 210};
    const auto result = DragSegment(Routed(13, kStart, end), kStart, end, 2, 350);
    const SegmentPath expected{V(150, 160, 150, 180, 1), H(150, 180, 300, 180, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
    EXPECT_FALSE(result.dragged.has_value()) << "the dragged segment was taken out";
}

TEST(SegmentDrag, VerticalDraggedOntoTheEndStubMovesTheEndOfTheLevelThatMetIt) {
    // Route 21a (100,30)-(110,30), (110,120)-(110,30), (110,120)-(210,120), (210,120)-(210,100);
    // the vertical dragged onto the stub's x. The level before it lies within the end box's
    // height: its end at the dragged segment moves onto the end box's left side, its end on the
    // start box stays.
    const LinkRect start{0, 0, 100, 60};
    const LinkRect end{120, 0, 300, 100};
    const auto result = DragSegment(Routed(21, start, end), start, end, 1, 210);
    EXPECT_EQ(result.path, (SegmentPath{H(100, 30, 120, 30, 1)})) << Describe(result.path);
    EXPECT_EQ(CheckConnector(result.path, start, end), std::nullopt);
}

TEST(SegmentDrag, VerticalDraggedOntoTheLastSegmentsEndStaysJoinedToTheLevelBefore) {
    // Route 12a (150,160)-(150,200), (150,200)-(420,200), (420,200)-(420,150), (420,150)-(400,150);
    // the vertical dragged to the end box's right side: the last segment shrinks to nothing and
    // the vertical becomes the segment into the end box, from the level before it.
    const LinkRect end{300, 120, 400, 180};
    const auto result = DragSegment(Routed(12, kStart, end), kStart, end, 2, 400);
    const SegmentPath expected{V(150, 160, 150, 200, 1), H(150, 200, 400, 200, 0),
                               V(400, 200, 400, 180, 1)};
    EXPECT_EQ(result.path, expected) << Describe(result.path);
    EXPECT_EQ(CheckConnector(result.path, kStart, end), std::nullopt);
}

TEST(SegmentDrag, SegmentsThatBecomeFirstOrLastTouchABoxAndTheOthersDoNot) {
    struct Case {
        const char* label;
        int32_t code;
        LinkRect end;
        std::size_t index;
        int32_t to;
    };
    const Case cases[] = {
        // The middle of the default route becomes the first segment, leaving the start box's side.
        {"middle becomes first", 11, {300, 250, 400, 310}, 1, 150},
        // Route 24a: the first segment gets a new stub before it and becomes a middle one.
        {"first becomes middle", 24, {300, 150, 400, 210}, 0, 50},
        // Route 12c: the last segment gets a new stub after it.
        {"last becomes middle", 12, {0, 100, 80, 140}, 3, 20},
    };
    for (const Case& c : cases) {
        const auto result =
            DragSegment(Routed(c.code, kStart, c.end), kStart, c.end, c.index, c.to);
        EXPECT_EQ(CheckConnector(result.path, kStart, c.end), std::nullopt)
            << c.label << ": " << Describe(result.path);
    }
}

TEST(SegmentDrag, DragThatWouldLeaveTheStartBoxFromInsideIsRefused) {
    // The first segment runs along the start box's bottom to the stub into the end box above
    // and left; dragged up into the start box's height, its end would lie inside the start box.
    const LinkRect start{261, 331, 406, 498};
    const LinkRect end{62, -154, 154, -67};
    const SegmentPath path{H(333, 498, 108, 498, 1), V(108, 498, 108, -67, 1)};
    const auto result = DragSegment(path, start, end, 0, 414);
    EXPECT_EQ(result.path, path) << Describe(result.path);
    EXPECT_TRUE(result.refused);

    // On the link the refused drag changes nothing: not its rectangle, nor its sides, even
    // where they disagree with the path.
    BasicRoutedLink link(&start, &end, kSideRight, kSideLeft);
    StorePath(link.Path(), path);
    link.SetRect({0, 0, 1, 1});
    EXPECT_TRUE(DragLinkSegmentPath(link, 0, 414).refused);
    EXPECT_EQ(PathOf(link.Path()), path);
    EXPECT_EQ(link.Rect(), (LinkRect{0, 0, 1, 1}));
    EXPECT_EQ(std::make_pair(link.StartSide(), link.EndSide()),
              std::make_pair(kSideRight, kSideLeft));
}

TEST(SegmentDrag, NonAlternatingPathIsNotJoinedAndTheAuthorIsTold) {
    const LinkRect end{400, 0, 500, 200};
    // Two horizontals in a row before the vertical that the drag reduces to nothing.
    const SegmentPath path{H(200, 130, 250, 130, 1), H(250, 130, 300, 130, 0),
                           V(300, 130, 300, 150, 0), H(300, 150, 400, 150, 1)};
    ui::ScriptedMessages messages;
    const auto result = DragSegment(path, kStart, end, 3, 130);
    EXPECT_TRUE(result.previousIsHorizontal);
    EXPECT_EQ(result.path.size(), 4u) << Describe(result.path);
    ReportDragResult(result);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"Previous is Horizontal"});
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
}

TEST(SegmentDrag, IndexOutsideThePathLeavesItAlone) {
    const auto result = DragSegment(DefaultRoute(), kStart, kEndRightBelow, 3, 0);
    EXPECT_EQ(result.path, DefaultRoute());
    EXPECT_FALSE(result.dragged.has_value());
    EXPECT_TRUE(result.refused) << "nothing was dragged";
}

TEST(SegmentDrag, LinkRectangleGrowsTowardTheDraggedSegment) {
    const LinkRect rect{150, 160, 350, 330};
    EXPECT_EQ(GrowRectForSegment(rect, H(150, 50, 350, 50, 0)), (LinkRect{150, 50, 350, 330}));
    EXPECT_EQ(GrowRectForSegment(rect, H(150, 400, 350, 400, 0)), (LinkRect{150, 160, 350, 400}));
    EXPECT_EQ(GrowRectForSegment(rect, V(90, 160, 90, 330, 0)), (LinkRect{90, 160, 350, 330}));
    EXPECT_EQ(GrowRectForSegment(rect, V(420, 160, 420, 330, 0)), (LinkRect{150, 160, 420, 330}));
}

TEST(SegmentDrag, StorePathResetsTrackersFromTheStoredPoints) {
    LinkSegmentList list;
    StorePath(list, {V(420, 250, 420, 190, 0)});
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Segments()[0]->tracker.rect, (LinkRect{420, 250, 420, 190}));
    EXPECT_EQ(PathOf(list), (SegmentPath{V(420, 250, 420, 190, 0)}));
}

}  // namespace

namespace {

TEST(DragLinkSegmentPath, StoresThePathGrowsTheRectangleAndReadsTheSidesBack) {
    BasicRoutedLink link(&kStart, &kEndRightBelow, 1, 1);
    BuildDefaultRoute(link);
    link.SetRect(*GetRouteEndsRect(link.Path()));
    const auto result = DragLinkSegmentPath(link, 1, 50);
    EXPECT_EQ(PathOf(link.Path()), result.path);
    EXPECT_EQ(link.Rect(), (LinkRect{150, 50, 350, 330}));
    EXPECT_EQ(link.StartSide(), kSideTop);
    EXPECT_EQ(link.EndSide(), kSideTop);
    EXPECT_EQ(link.Path().startSide, kSideTop);
    EXPECT_EQ(link.Path().endSide, kSideTop);

    BasicRoutedLink orphan(&kStart, nullptr, 1, 1);
    orphan.Path().AddSegment(0, 0, 0, 9, kVertical, 1);
    DragLinkSegmentPath(orphan, 0, 40);
    EXPECT_EQ(orphan.Path().Segments()[0]->x1, 0) << "a missing box leaves the path alone";
}

}  // namespace

namespace {

struct PlaceCase {
    const char* label;
    int32_t code;
    LinkRect end;
    std::size_t index;
    int32_t to;
    SegmentPath expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.label;
}

class HorizontalDragByPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HorizontalDragByPlace, RepairsTheNeighboursOfItsPlace) {
    const PlaceCase& c = GetParam();
    const auto result = DragSegment(Routed(c.code, kStart, c.end), kStart, c.end, c.index, c.to);
    EXPECT_EQ(result.path, c.expected) << Describe(result.path);
    EXPECT_EQ(CheckConnector(result.path, kStart, c.end), std::nullopt);
}

const PlaceCase kPlaces[] = {
    // Route 24a: (200,130)-(250,130), (250,180)-(250,130), (250,180)-(300,180).
    {"FirstSegmentAboveTheStartBoxGetsANewStubAtTheCentre",
     24,
     {300, 150, 400, 210},
     0,
     50,
     {V(150, 50, 150, 100, 1), H(150, 50, 250, 50, 0), V(250, 180, 250, 50, 0),
      H(250, 180, 300, 180, 1)}},
    {"FirstSegmentWithinTheStartBoxStaysOnItsRightSide",
     24,
     {300, 150, 400, 210},
     0,
     140,
     {H(200, 140, 250, 140, 1), V(250, 180, 250, 140, 0), H(250, 180, 300, 180, 1)}},
    // Route 12c: (150,160)-(150,180), (150,180)-(90,180), (90,120)-(90,180), (90,120)-(80,120).
    {"LastSegmentAboveTheEndBoxGetsAStubIntoItsTop",
     12,
     {0, 100, 80, 140},
     3,
     20,
     {V(150, 160, 150, 180, 1), H(150, 180, 90, 180, 0), V(90, 20, 90, 180, 0),
      H(90, 20, 40, 20, 0), V(40, 20, 40, 100, 1)}},
    // Default route; level 150 lies within the start box's height and above the end box.
    {"MiddleOfDefaultRouteWithinStartBoxHeightLeavesFromItsSide",
     11,
     {300, 250, 400, 310},
     1,
     150,
     {H(200, 150, 350, 150, 1), V(350, 150, 350, 250, 1)}},
};

INSTANTIATE_TEST_SUITE_P(Places, HorizontalDragByPlace, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
