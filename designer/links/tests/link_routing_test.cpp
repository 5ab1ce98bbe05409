// The dispatch around the route builders: the control's notifications, self loops, missing
// boxes, the rectangles of a path, the copy of a control's list and the sides read from a path.
#include "vpx/links/link_routing.h"

#include <gtest/gtest.h>

#include <array>

#include "vpx/links/segment_drag.h"

using namespace vpx;
using namespace vpx::links;

namespace {

// kStart is centred at (150,130) with its bottom at 160. kEnd lies clear of it, right of and below
// it, which is the EndRight placement these tests pass in.
constexpr LinkRect kStart{100, 100, 200, 160};
constexpr LinkRect kEnd{300, 250, 400, 310};

// Records each notification together with the link it named, so tests can check both the order of
// calls and which link each one was for.
struct RecordingListener : RouteListener {
    void RefreshTrackers(RoutedLink& link) override { calls.push_back({"trackers", &link}); }
    void UpdateConnectorList(RoutedLink& link) override { calls.push_back({"update", &link}); }
    std::vector<std::pair<std::string, RoutedLink*>> calls;
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& c : calls) {
            names.push_back(c.first);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

// A code of start side 1 and end side 1 makes code 11. That code gets an extra update before the
// trackers refresh. Code 12 gets only the trackers-then-update pair. In both cases the link's
// rectangle becomes the bounding rectangle of the new path.
TEST(RouteLink, CodeElevenNotifiesTheControlTwiceOtherCodesOnce) {
    BasicRoutedLink eleven(&kStart, &kEnd, 1, 1);
    RecordingListener listener;
    RouteLink(eleven, Placement::EndRight, &kEnd, &kStart, listener);
    EXPECT_EQ(listener.Names(), (Names{"update", "trackers", "update"}));

    BasicRoutedLink twelve(&kStart, &kEnd, 1, 2);
    RecordingListener other;
    RouteLink(twelve, Placement::EndRight, &kEnd, &kStart, other);
    EXPECT_EQ(other.Names(), (Names{"trackers", "update"}));
    EXPECT_EQ(twelve.Rect(), GetRouteBoundingRect(twelve.Path()));
}

// A self loop gets no segments, and the rectangle set beforehand stays as it is. The listener
// still receives one update and no tracker refresh.
TEST(RouteLink, SelfLoopGetsNoSegmentsAndKeepsItsRectangleButIsStillNotified) {
    BasicRoutedLink loop(&kStart, &kStart, 0, 0);
    loop.SetSelfLoop(true);
    loop.SetRect({125, 50, 175, 100});
    RecordingListener listener;
    RouteLink(loop, Placement::Overlapping, &kStart, &kStart, listener);
    EXPECT_TRUE(loop.Path().Empty());
    EXPECT_EQ(loop.Rect(), (LinkRect{125, 50, 175, 100}));
    EXPECT_EQ(listener.Names(), (Names{"update"}));
}

// With the end box null, the hand-added segment is kept unchanged. The link's rectangle equals
// that segment's extent, (1,2)-(1,9).
TEST(RouteLink, MissingBoxLeavesTheOldPath) {
    BasicRoutedLink link(&kStart, &kEnd, 1, 2);
    link.Path().AddSegment(1, 2, 1, 9, kVertical, 1);
    RecordingListener listener;
    RouteLink(link, Placement::EndRight, nullptr, &kStart, listener);
    ASSERT_EQ(link.Path().Size(), 1u);
    EXPECT_EQ(link.Path().Segments()[0]->Second(), (LinkPoint{1, 9}));
    EXPECT_EQ(link.Rect(), (LinkRect{1, 2, 1, 9}));
}

// Six notifications arrive in all. The first names the leaving link and the last names the
// entering one, so out links are routed before in links. The moved box is the start box for the
// leaving link, which begins at its bottom centre (150,160). It is the end box for the entering
// link, which begins at the other box's bottom centre (350,310) and ends back at (150,160).
TEST(RerouteLinksOfBox, RoutesLeavingLinksThenEnteringOnesWithTheBoxOnTheRightEnd) {
    const LinkRect moved{100, 100, 200, 160};
    const LinkRect other{300, 250, 400, 310};
    BasicRoutedLink leaving(&moved, &other, 1, 1);
    BasicRoutedLink entering(&other, &moved, 1, 1);
    std::vector<RoutedLink*> out{&leaving};
    std::vector<RoutedLink*> in{&entering};
    RecordingListener listener;
    RerouteLinksOfBox(moved, out, in, listener);
    ASSERT_EQ(listener.calls.size(), 6u);
    EXPECT_EQ(listener.calls.front().second, &leaving);
    EXPECT_EQ(listener.calls.back().second, &entering);
    EXPECT_EQ(leaving.Path().Segments().front()->First(), (LinkPoint{150, 160}));
    EXPECT_EQ(entering.Path().Segments().front()->First(), (LinkPoint{350, 310}));
    EXPECT_EQ(entering.Path().Segments().back()->Second(), (LinkPoint{150, 160}));
}

// Route D here is 150,160 → 150,330 → 350,330 → 350,310. The ends rectangle is 150,160..350,330,
// not the two box points. Every segment's tracker rectangle repeats its coordinates in stored
// order.
TEST(DefaultRoute, NewLinkGetsRouteDAndItsEndsRectangle) {
    BasicRoutedLink link(&kStart, &kEnd, 1, 1);
    BuildDefaultRoute(link);
    ASSERT_EQ(link.Path().Size(), 3u);
    EXPECT_EQ(GetRouteEndsRect(link.Path()), (LinkRect{150, 160, 350, 330}));
    for (const auto& s : link.Path().Segments()) {
        EXPECT_EQ(s->tracker.rect, (LinkRect{s->x1, s->y1, s->x2, s->y2}));
    }

    // A null end box leaves the hand-added segment as the whole path. An empty path has no ends
    // rectangle.
    BasicRoutedLink missing(&kStart, nullptr, 1, 1);
    missing.Path().AddSegment(0, 0, 0, 5, kVertical, 1);
    BuildDefaultRoute(missing);
    EXPECT_EQ(missing.Path().Size(), 1u) << "a missing box leaves the old path";
    EXPECT_EQ(GetRouteEndsRect(LinkSegmentList{}), std::nullopt);
}

using Stored = std::vector<std::array<int32_t, 4>>;  // x1, y1, x2, y2 in stored order

// Keeps each segment's own point order, so a segment stored from its far end still compares by its
// stored points.
Stored StoredOf(const LinkSegmentList& path) {
    Stored out;
    for (const auto& s : path.Segments()) {
        out.push_back({s->x1, s->y1, s->x2, s->y2});
    }
    return out;
}

struct DefaultCase {
    const char* label;
    LinkRect start;
    LinkRect end;
    Stored segments;
};

// Route D wherever it runs clear of both boxes; where it would run through one, the route that
// the link's first re-route builds.
TEST(DefaultRoute, IsRouteDUnlessItRunsThroughABox) {
    // In the 11b case D would run down x 150 through the end box, which spans x 110..210. The
    // route goes around that box's left side instead and ends at its bottom centre, x 160.
    const DefaultCase cases[] = {
        {"end box right: D",
         kStart,
         kEnd,
         {{150, 160, 150, 330}, {150, 330, 350, 330}, {350, 330, 350, 310}}},
        // D would run down through the end box along x 150: the re-route's 11b goes around it.
        {"end box below across the start box's centre: 11b",
         kStart,
         {110, 300, 210, 360},
         {{150, 160, 150, 230},
          {150, 230, 90, 230},
          {90, 380, 90, 230},
          {90, 380, 160, 380},
          {160, 380, 160, 360}}},
        // D would come up through the start box along x 160: 11a goes around it.
        {"end box above across the start box's centre: 11a",
         {100, 300, 200, 360},
         {110, 100, 210, 160},
         {{150, 360, 150, 380},
          {150, 380, 80, 380},
          {80, 230, 80, 380},
          {80, 230, 160, 230},
          {160, 230, 160, 160}}},
        // A re-route would take 11a here, but D runs clear of both boxes and stays.
        {"end box above, its centre beside the start box: D",
         {100, 300, 200, 360},
         {190, 100, 290, 160},
         {{150, 360, 150, 380}, {150, 380, 240, 380}, {240, 380, 240, 160}}},
    };
    // For every case the end flag is 1 only on the first and last segments. Orientation alternates
    // and starts vertical, because both ends lie on bottom sides.
    for (const DefaultCase& c : cases) {
        BasicRoutedLink link(&c.start, &c.end, 1, 1);
        BuildDefaultRoute(link);
        EXPECT_EQ(StoredOf(link.Path()), c.segments) << c.label;
        const auto& built = link.Path().Segments();
        for (std::size_t k = 0; k < built.size(); ++k) {
            EXPECT_EQ(built[k]->endFlag, (k == 0 || k + 1 == built.size()) ? 1 : 0)
                << c.label << ", segment " << k + 1;
            EXPECT_EQ(built[k]->orientation, k % 2 == 0 ? kVertical : kHorizontal)
                << c.label << ", segment " << k + 1;
        }
        // readBack starts with both sides 0, so the expected bottom sides can come only from
        // ComputeSides reading the copied segments.
        BasicRoutedLink readBack(&c.start, &c.end, 0, 0);
        CopyRouteSegments(readBack.Path(), link.Path());
        ComputeSides(readBack);
        EXPECT_EQ(std::make_pair(readBack.StartSide(), readBack.EndSide()),
                  std::make_pair(kSideBottom, kSideBottom))
            << c.label << ": the path leaves and enters the bottoms";
    }
}

TEST(RouteRectangles, BoundingRectangleOfEmptyPathIsTheSentinel) {
    // An empty path gives a rectangle whose left and top exceed its right and bottom. With
    // segments, reversed coordinates are put in order: the vertical stored from 330 up to 130
    // still gives top 130 and bottom 330.
    EXPECT_EQ(GetRouteBoundingRect(LinkSegmentList{}),
              (LinkRect{999999, 999999, -999999, -999999}));
    LinkSegmentList path;
    path.AddSegment(-20, 130, 80, 130, kHorizontal, 1);
    path.AddSegment(80, 330, 80, 130, kVertical, 1);
    EXPECT_EQ(GetRouteBoundingRect(path), (LinkRect{-20, 130, 80, 330}));
}

// The copy is appended, so the old segment stays first. Each copied segment keeps its stored point
// order and gets a tracker built from its coordinates and orientation. Its crossings, its
// hasCrossings flag and unusedWords[0] come back empty or 0, whatever the source held.
TEST(CopyRouteSegments, AppendsCopiesWithoutCrossingsOrUnsetFields) {
    LinkSegmentList control;
    control.AddSegment(400, 130, 420, 130, kHorizontal, 1);
    control.AddSegment(420, 380, 420, 130, kVertical, 0);
    control.Segments()[1]->crossings->push_back({420, 200});
    control.Segments()[1]->hasCrossings = 1;
    control.Segments()[1]->unusedWords[0] = 7;
    BasicRoutedLink link(&kStart, &kEnd, 2, 1);
    link.Path().AddSegment(1, 1, 1, 2, kVertical, 1);
    CopyRouteSegments(link.Path(), control);
    ASSERT_EQ(link.Path().Size(), 3u) << "the old segment stays";
    const LinkSegment& copy = *link.Path().Segments()[2];
    EXPECT_EQ(copy.First(), (LinkPoint{420, 380}));
    EXPECT_EQ(copy.Second(), (LinkPoint{420, 130}));
    EXPECT_EQ(copy.tracker.rect, (LinkRect{420, 380, 420, 130}));
    EXPECT_EQ(copy.tracker.orientation, kVertical);
    EXPECT_EQ(copy.hasCrossings, 0);
    EXPECT_TRUE(copy.crossings->empty());
    EXPECT_EQ(copy.unusedWords[0], 0);
}

// Against the box 100..200 by 100..160, a segment inside the box matches no rule and gives
// nullopt. The corner segment 100,100 → 100,90 meets both the top and the left rules, and top is
// returned, so top is tested before left.
TEST(ComputeSides, FirstMatchingRuleDecidesAndNoMatchKeepsTheSide) {
    const LinkRect b{100, 100, 200, 160};
    struct Case {
        const char* label;
        LinkSegment segment;
        std::optional<int32_t> side;
    };
    const Case cases[] = {
        {"both ends at or above the top", {150, 100, 150, 80, kVertical, 1}, kSideTop},
        {"both ends at or below the bottom", {150, 160, 150, 200, kVertical, 1}, kSideBottom},
        {"from the middle of the left edge outward",
         {100, 130, 80, 130, kHorizontal, 1},
         kSideLeft},
        {"onto the right edge", {250, 130, 200, 130, kHorizontal, 1}, kSideRight},
        {"inside the box", {150, 120, 150, 140, kVertical, 1}, std::nullopt},
        {"top rule before left rule", {100, 100, 100, 90, kVertical, 1}, kSideTop},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SideOfSegment(c.segment, b), c.side) << c.label;
    }

    // The link starts with sides 2 and 3. A segment that matches no rule keeps side 2. A matching
    // one writes both the link's start side and the path's own startSide. A null segment leaves
    // the end side at 3.
    BasicRoutedLink link(&b, &kEnd, 2, 3);
    const LinkSegment inside(150, 120, 150, 140, kVertical, 1);
    ComputeStartSide(&inside, link);
    EXPECT_EQ(link.StartSide(), 2) << "no rule holds: the side stays";
    const LinkSegment left(100, 130, 80, 130, kHorizontal, 1);
    ComputeStartSide(&left, link);
    EXPECT_EQ(link.StartSide(), kSideLeft);
    EXPECT_EQ(link.Path().startSide, kSideLeft) << "the path's copy is written too";
    ComputeEndSide(nullptr, link);
    EXPECT_EQ(link.EndSide(), 3);
}

}  // namespace
