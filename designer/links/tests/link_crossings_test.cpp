#include "vpx/links/link_crossings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "route_test_support.h"
#include "vpx/links/kept_crossings.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/segment_drag.h"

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

// Diagrams with no horizontal segment, or no vertical one, have no crossings; the points of an
// earlier paint go all the same.
TEST_F(TwoLinks, TheSweepOfSegmentsAllOfOneOrientationLeavesEmptyLists) {
    for (const auto orientation : {kVertical, kHorizontal}) {
        BasicRoutedLink a;
        BasicRoutedLink b;
        for (BasicRoutedLink* link : {&a, &b}) {
            const int32_t at = link == &a ? 100 : 200;
            if (orientation == kVertical) {
                link->Path().AddSegment(at, 0, at, 300, kVertical, 1);
            } else {
                link->Path().AddSegment(0, at, 300, at, kHorizontal, 1);
            }
            link->SetRect({0, 0, 300, 300});
            link->Path().Segments()[0]->crossings->push_back({1, 1});
            link->Path().Segments()[0]->hasCrossings = 1;
        }
        const std::vector<RoutedLink*> links{&a, &b};
        FindAllLinkCrossings(links);
        for (BasicRoutedLink* link : {&a, &b}) {
            EXPECT_TRUE(link->Path().Segments()[0]->crossings->empty());
            EXPECT_EQ(link->Path().Segments()[0]->hasCrossings, 0);
        }
    }
}

}  // namespace

namespace {

// How far a random diagram spreads: its number of boxes, placed on a grid of cells 40 pixels
// apart, `cells` cells each way.
struct Spread {
    int boxes = 30;
    int32_t cells = 12;
};

// A random diagram, built the same way from the same seed: boxes on a coarse grid so that
// segments often share levels and end points, links routed between them with random sides,
// some dragged, some self loops, and some whose rectangle was left small by a drag.
struct RandomDiagram {
    std::vector<LinkRect> boxes;
    std::vector<std::unique_ptr<BasicRoutedLink>> links;
    std::vector<RoutedLink*> all;

    RandomDiagram(uint32_t seed, int linkCount, Spread spread = {}) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int32_t> cell(0, spread.cells);
        std::uniform_int_distribution<int32_t> size(0, 12);
        std::uniform_int_distribution<int32_t> side(1, 4);
        // Every other diagram scrolled into negative coordinates.
        const int32_t origin = seed % 2 == 0 ? 0 : -300;
        boxes.reserve(static_cast<std::size_t>(spread.boxes));
        for (int i = 0; i < spread.boxes; ++i) {
            const int32_t x = origin + cell(rng) * 40;
            const int32_t y = origin + cell(rng) * 40;
            boxes.push_back({x, y, x + 40 + size(rng) * 5, y + 40 + size(rng) * 5});
        }
        for (int i = 0; i < linkCount; ++i) {
            const LinkRect* from = &boxes[rng() % boxes.size()];
            const LinkRect* to = &boxes[rng() % boxes.size()];
            auto link = std::make_unique<BasicRoutedLink>(from, to, side(rng), side(rng));
            NullListener listener;
            RouteLink(*link, ClassifyBoxPlacement(*to, *from), to, from, listener);
            if (rng() % 4 == 0 && !link->Path().Empty()) {
                DragLinkSegmentPath(*link, rng() % link->Path().Size(), cell(rng) * 40);
            }
            if (rng() % 10 == 0) {
                link->SetSelfLoop(true);
            }
            if (rng() % 10 == 0) {
                const LinkRect r = link->Rect();
                link->SetRect({r.right, r.bottom, Mid(r.left, r.right), Mid(r.top, r.bottom)});
            }
            all.push_back(link.get());
            if (rng() % 15 == 0) {
                all.push_back(nullptr);
            }
            links.push_back(std::move(link));
        }
        if (seed % 5 == 0) {
            // A link across nearly the whole coordinate range, over the others; one of its
            // verticals lies 2^22 right of the diagram, the other through it.
            auto far = std::make_unique<BasicRoutedLink>();
            const int32_t edge = 2000000000;
            const int32_t right = (1 << 22) + 100;
            far->Path().AddSegment(-edge, 100, right, 100, kHorizontal, 1);
            far->Path().AddSegment(right, 100, right, -edge, kVertical, 0);
            far->Path().AddSegment(right, -edge, 200, -edge, kHorizontal, 0);
            far->Path().AddSegment(200, -edge, 200, edge, kVertical, 1);
            far->SetRect({-edge, -edge, edge, edge});
            all.insert(all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), far.get());
            links.push_back(std::move(far));
        }
    }
};

// The crossing lists of every segment of the given links, in order.
std::vector<CrossingList> ListsOf(const std::vector<RoutedLink*>& links) {
    std::vector<CrossingList> lists;
    for (const RoutedLink* link : links) {
        for (const auto& s : link->Path().Segments()) {
            lists.push_back(*s->crossings);
            lists.back().push_back({s->hasCrossings, -1});  // the flag travels with its list
        }
    }
    return lists;
}

std::vector<CrossingList> ListsOf(const RandomDiagram& d) {
    std::vector<RoutedLink*> links;
    for (const auto& link : d.links) {
        links.push_back(link.get());
    }
    return ListsOf(links);
}

// Compares, on two diagrams built alike, the lists that the sweep leaves with those of the
// link-by-link passes, once each link has had its own pass and at the end of the paint.
void ExpectTheListsOfTheLinkByLinkPasses(uint32_t seed, int linkCount, Spread spread) {
    RandomDiagram oracle(seed, linkCount, spread);
    RandomDiagram swept(seed, linkCount, spread);
    // Points left over from an earlier paint: the passes must clear or keep them alike.
    for (RandomDiagram* d : {&oracle, &swept}) {
        for (RoutedLink* link : d->all) {
            if (link != nullptr) {
                FindLinkCrossings(*link, d->all);
            }
        }
    }
    // Each link as its own pass leaves it, which is what the view draws it with.
    std::vector<std::vector<CrossingList>> afterOwnPass;
    std::vector<RoutedLink*> passing;
    for (RoutedLink* link : oracle.all) {
        if (link != nullptr && !link->IsSelfLoop()) {
            FindLinkCrossings(*link, oracle.all);
            afterOwnPass.push_back(ListsOf(std::vector<RoutedLink*>{link}));
        }
    }
    for (RoutedLink* link : swept.all) {
        if (link != nullptr && !link->IsSelfLoop()) {
            passing.push_back(link);
        }
    }
    const std::vector<LaterPoints> later = SweepOwnPasses(swept.all);
    for (std::size_t k = 0; k < passing.size(); ++k) {
        if (ListsOf(std::vector<RoutedLink*>{passing[k]}) != afterOwnPass[k]) {
            ADD_FAILURE() << "seed " << seed << ": link " << k << " differs after its own pass";
            break;
        }
    }
    RepeatLaterPoints(later);
    EXPECT_TRUE(ListsOf(swept) == ListsOf(oracle)) << "seed " << seed << ": the lists differ";
}

TEST(CrossingSweep, GivesTheListsOfTheLinkByLinkPasses) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        ExpectTheListsOfTheLinkByLinkPasses(seed, 5 + static_cast<int>(seed % 7) * 12, {});
    }
}

// Diagrams of thousands of links over a wide area, which the sweep cuts into many columns and
// bands: long links reach across several of them.
TEST(CrossingSweep, GivesTheListsOfTheLinkByLinkPassesInLargeDiagrams) {
    struct Case {
        uint32_t seed;
        int links;
        Spread spread;
    };
    for (const Case& c :
         {Case{101, 2000, {1000, 150}}, Case{102, 1500, {300, 60}}, Case{105, 1500, {1200, 400}}}) {
        ExpectTheListsOfTheLinkByLinkPasses(c.seed, c.links, c.spread);
        if (::testing::Test::HasFailure()) {
            return;  // one seed's lists are enough to read
        }
    }
}

TEST(CrossingSweep, FindsCrossingsInTheRandomDiagrams) {
    // Guards the oracle test against diagrams without crossings.
    RandomDiagram d(7, 80);
    FindAllLinkCrossings(d.all);
    std::size_t points = 0;
    for (const auto& link : d.links) {
        for (const auto& s : link->Path().Segments()) {
            points += s->crossings->size();
        }
    }
    EXPECT_GT(points, 50u);
}

}  // namespace

namespace {

// Two diagrams built alike: one kept from paint to paint, one whose crossings are always found
// afresh, so that the kept lists can be held against the found ones after every change.
struct KeptAndFound {
    RandomDiagram kept;
    RandomDiagram found;
    KeptCrossings crossings;

    explicit KeptAndFound(uint32_t seed) : kept(seed, 60), found(seed, 60) {}

    // Paints both; returns whether the kept side looked for its crossings again. The lists are
    // compared while the links are drawn and after the paint.
    bool Paint() {
        const bool swept = crossings.BeginPaint(kept.all);
        const std::vector<LaterPoints> fresh = SweepOwnPasses(found.all);
        EXPECT_TRUE(ListsOf(kept) == ListsOf(found)) << "the lists the links are drawn with";
        crossings.FinishPaint(kept.all);
        RepeatLaterPoints(fresh);
        EXPECT_TRUE(ListsOf(kept) == ListsOf(found)) << "the lists after the paint";
        return swept;
    }

    // Applies change to both diagrams.
    template <typename Change>
    void Both(Change&& change) {
        change(kept);
        change(found);
    }
};

void Shift(RandomDiagram& d, int32_t dx, int32_t dy, bool points) {
    for (const auto& link : d.links) {
        for (const auto& s : link->Path().Segments()) {
            s->SetPoints({s->x1 + dx, s->y1 + dy}, {s->x2 + dx, s->y2 + dy});
            if (!points) {
                continue;
            }
            for (LinkPoint& p : *s->crossings) {
                p = {p.x + dx, p.y + dy};
            }
        }
    }
}

// The first link of d that has a vertical segment with crossing points, and that segment.
std::pair<BasicRoutedLink*, LinkSegment*> CrossedVertical(RandomDiagram& d) {
    for (const auto& link : d.links) {
        for (const auto& s : link->Path().Segments()) {
            if (!s->IsHorizontal() && !s->crossings->empty()) {
                return {link.get(), s.get()};
            }
        }
    }
    return {nullptr, nullptr};
}

TEST(KeptCrossings, ARepaintOfAnUnchangedDiagramKeepsItsCrossings) {
    KeptAndFound d(11);
    EXPECT_TRUE(d.Paint()) << "the first paint looks for them";
    EXPECT_FALSE(d.Paint());
    EXPECT_FALSE(d.Paint());
}

// A paint that runs while another draws (a message shown from a paint lets the next one in)
// leaves the lists as one paint does.
TEST(KeptCrossings, APaintWithinAPaintLeavesTheListsOfOnePaint) {
    KeptAndFound d(13);
    d.Paint();
    EXPECT_FALSE(d.crossings.BeginPaint(d.kept.all));
    EXPECT_TRUE(d.crossings.BeginPaint(d.kept.all)) << "the lists are half way through a paint";
    d.crossings.FinishPaint(d.kept.all);
    d.crossings.FinishPaint(d.kept.all);
    FindAllLinkCrossings(d.found.all);
    EXPECT_TRUE(ListsOf(d.kept) == ListsOf(d.found));
    EXPECT_FALSE(d.Paint());
}

// Every change to what the crossings depend on, or to the lists the last paint left, makes
// the next paint look for them again; a scroll that moves the paths and their points alike
// does not.
TEST(KeptCrossings, AnyChangeOfTheLinksMakesThePaintLookAgain) {
    struct Case {
        const char* label;
        void (*change)(RandomDiagram&);
        bool sweeps;
    };
    const Case cases[] = {
        {"a line scroll moves paths and points alike",
         [](RandomDiagram& d) { Shift(d, 0, -5, true); }, false},
        {"a thumb scroll leaves the points behind",
         [](RandomDiagram& d) { Shift(d, -40, 0, false); }, true},
        {"a segment dragged",
         [](RandomDiagram& d) {
             auto [link, segment] = CrossedVertical(d);
             segment->SetPoints({segment->x1 + 7, segment->y1}, {segment->x2 + 7, segment->y2});
         },
         true},
        {"hops erased before a drag",
         [](RandomDiagram& d) { CrossedVertical(d).second->ClearCrossings(); }, true},
        {"a route built again in the same place",
         [](RandomDiagram& d) {
             LinkSegmentList& path = CrossedVertical(d).first->Path();
             std::vector<std::unique_ptr<LinkSegment>> copies;
             for (const auto& s : path.Segments()) {
                 copies.push_back(s->Clone());
             }
             path.Segments() = std::move(copies);
         },
         true},
        {"a link's rectangle",
         [](RandomDiagram& d) {
             BasicRoutedLink* link = CrossedVertical(d).first;
             link->SetRect({0, 0, 1, 1});
         },
         true},
        {"a link deleted", [](RandomDiagram& d) { d.all.erase(d.all.begin() + 3); }, true},
        {"two links in another order",
         [](RandomDiagram& d) {
             std::vector<RoutedLink*> passing;
             for (RoutedLink*& link : d.all) {
                 if (link != nullptr && !link->IsSelfLoop() && !link->Path().Empty()) {
                     passing.push_back(link);
                 }
             }
             auto first = std::find(d.all.begin(), d.all.end(), passing[0]);
             auto second = std::find(d.all.begin(), d.all.end(), passing[1]);
             std::iter_swap(first, second);
         },
         true},
        {"a link made a self loop",
         [](RandomDiagram& d) { CrossedVertical(d).first->SetSelfLoop(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        KeptAndFound d(23);
        d.Paint();
        ASSERT_NE(CrossedVertical(d.kept).first, nullptr);
        d.Both(c.change);
        EXPECT_EQ(d.Paint(), c.sweeps);
        EXPECT_FALSE(d.Paint()) << "and then keeps them";
    }
}

}  // namespace

namespace {

// The box around a link's segments and crossing points, one pixel out: where its crossings
// with the others lie.
LinkRect Around(const RoutedLink& link) {
    LinkRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const auto add = [&](LinkPoint p) {
        r = {std::min(r.left, p.x - 1), std::min(r.top, p.y - 1), std::max(r.right, p.x + 2),
             std::max(r.bottom, p.y + 2)};
    };
    for (const auto& s : link.Path().Segments()) {
        add(s->First());
        add(s->Second());
        for (const LinkPoint& p : *s->crossings) {
            add(p);
        }
    }
    return r;
}

std::size_t VerticalsOf(const RandomDiagram& d) {
    std::size_t verticals = 0;
    for (const RoutedLink* link : d.all) {
        if (link != nullptr && !link->IsSelfLoop()) {
            for (const auto& s : link->Path().Segments()) {
                verticals += s->IsHorizontal() ? 0 : 1;
            }
        }
    }
    return verticals;
}

// A change of a few links that the paint is told of: the lists found again where those links
// lay and lie are those that a look at every link gives, the links are drawn with the lists of
// their own pass, and no other list is looked at.
TEST(KeptCrossings, AChangeOfAFewLinksFindsAgainOnlyTheListsWhereTheyLayAndLie) {
    struct Case {
        const char* label;
        // Changes the diagram; returns the place in `links` of the link changed.
        std::size_t (*change)(RandomDiagram&);
    };
    const Case cases[] = {
        {"a segment dragged",
         [](RandomDiagram& d) {
             BasicRoutedLink* link = CrossedVertical(d).first;
             LinkSegment& s = *CrossedVertical(d).second;
             s.SetPoints({s.x1 + 23, s.y1}, {s.x2 + 23, s.y2});
             return static_cast<std::size_t>(
                 std::find_if(d.links.begin(), d.links.end(),
                              [&](const auto& l) { return l.get() == link; }) -
                 d.links.begin());
         }},
        {"a route built again elsewhere, of new segments",
         [](RandomDiagram& d) {
             BasicRoutedLink* link = CrossedVertical(d).first;
             std::vector<std::unique_ptr<LinkSegment>> moved;
             for (const auto& s : link->Path().Segments()) {
                 moved.push_back(s->Clone());
                 moved.back()->SetPoints({s->x1 + 37, s->y1 - 41}, {s->x2 + 37, s->y2 - 41});
             }
             link->Path().Segments() = std::move(moved);
             const LinkRect r = link->Rect();
             link->SetRect({r.left + 37, r.top - 41, r.right + 37, r.bottom - 41});
             return static_cast<std::size_t>(
                 std::find_if(d.links.begin(), d.links.end(),
                              [&](const auto& l) { return l.get() == link; }) -
                 d.links.begin());
         }},
        {"a link drawn at the end, across some others",
         [](RandomDiagram& d) {
             auto link = std::make_unique<BasicRoutedLink>();
             link->Path().AddSegment(-210, -50, -10, -50, kHorizontal, 1);
             link->Path().AddSegment(-10, -50, -10, 70, kVertical, 1);
             link->SetRect({-210, -50, -10, 70});
             d.all.push_back(link.get());
             d.links.push_back(std::move(link));
             return d.links.size() - 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        KeptAndFound d(23);
        d.Paint();
        ASSERT_NE(CrossedVertical(d.kept).first, nullptr);
        // Where the link lay, as the window found it at the paint.
        std::vector<LinkRect> regions;
        const std::size_t before = d.kept.links.size();
        const std::size_t probe = c.change(d.found);
        const std::size_t place = c.change(d.kept);
        ASSERT_EQ(probe, place);
        if (place < before) {
            // The found side is changed already; the kept one's old extent is that of its twin
            // before the change, which the regions take from a diagram built alike.
            RandomDiagram old(23, 60);
            FindAllLinkCrossings(old.all);
            regions.push_back(Around(*old.links[place]));
        }
        RoutedLink* changed = d.kept.links[place].get();
        regions.push_back(Around(*changed));
        const std::vector<RoutedLink*> told{changed};
        const std::optional<std::size_t> found = d.crossings.Update(d.kept.all, told, regions);
        ASSERT_TRUE(found.has_value());
        EXPECT_LT(*found, VerticalsOf(d.kept) / 2) << "lists looked at";
        // The links drawn each with the lists of its own pass.
        SweepOwnPasses(d.found.all);
        for (std::size_t i = 0; i < d.kept.links.size(); ++i) {
            CrossingList drawn;
            d.crossings.DrawWithOwnPass(d.kept.links[i]->Path(), [&] {
                for (const auto& s : d.kept.links[i]->Path().Segments()) {
                    drawn.insert(drawn.end(), s->crossings->begin(), s->crossings->end());
                }
            });
            CrossingList own;
            for (const auto& s : d.found.links[i]->Path().Segments()) {
                own.insert(own.end(), s->crossings->begin(), s->crossings->end());
            }
            EXPECT_EQ(drawn, own) << "link " << i << " drawn";
        }
        FindAllLinkCrossings(d.found.all);
        EXPECT_TRUE(ListsOf(d.kept) == ListsOf(d.found)) << "the lists after the paint";
        EXPECT_TRUE(d.Paint()) << "a paint that is not told looks at every link";
        EXPECT_FALSE(d.Paint()) << "and then keeps them";
    }
}

}  // namespace
