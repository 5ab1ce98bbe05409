// How the cost of re-routing and of finding crossings grows with the diagram, on two kinds of
// generated diagrams of 100 to 30,000 links routed between their boxes with random side codes:
// "grid", boxes of one size on a grid, each link to a box at most a row and a column away, and
// "random", boxes of random sizes at random places in their cells, links of random lengths from
// the next box to boxes far across the diagram. The crossings of a paint are found by the sweep
// and, as the baseline, link against link. Goals: the crossings of 10,000 links within one 60 Hz
// frame (16 ms) and at least 30 times faster than the baseline, on both kinds of diagram.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "vpx/links/link_crossings.h"
#include "vpx/links/link_routing.h"

namespace {

using namespace vpx;
using namespace vpx::links;

struct QuietListener : RouteListener {
    void RefreshTrackers(RoutedLink&) override {}
    void UpdateConnectorList(RoutedLink&) override {}
};

struct Diagram {
    std::vector<LinkRect> boxes;
    std::vector<std::unique_ptr<BasicRoutedLink>> links;
    std::vector<std::vector<RoutedLink*>> leaving;
    std::vector<std::vector<RoutedLink*>> entering;
    std::vector<RoutedLink*> all;

    void Link(std::size_t from, std::size_t to, int32_t startSide, int32_t endSide) {
        auto link = std::make_unique<BasicRoutedLink>(&boxes[from], &boxes[to], startSide, endSide);
        leaving[from].push_back(link.get());
        entering[to].push_back(link.get());
        all.push_back(link.get());
        links.push_back(std::move(link));
    }
};

enum class Kind { Grid, Random };
const char* const KindNames[] = {"grid", "random"};

// Two links per box on average; boxes of 100 x 60 on a grid of 40 columns with 80 pixels
// between them, each link to a box at most a row and a column away.
Diagram MakeGridDiagram(int linkCount) {
    Diagram d;
    const int boxCount = std::max(2, linkCount / 2);
    const int columns = 40;
    for (int i = 0; i < boxCount; ++i) {
        const int32_t x = (i % columns) * 180;
        const int32_t y = (i / columns) * 140;
        d.boxes.push_back({x, y, x + 100, y + 60});
    }
    d.leaving.resize(boxCount);
    d.entering.resize(boxCount);
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> box(0, boxCount - 1);
    std::uniform_int_distribution<int> near(-columns - 1, columns + 1);
    std::uniform_int_distribution<int32_t> side(1, 4);
    for (int i = 0; i < linkCount; ++i) {
        const int from = box(rng);
        int to = std::clamp(from + near(rng), 0, boxCount - 1);
        if (to == from) {
            to = (from + 1) % boxCount;
        }
        d.Link(from, to, side(rng), side(rng));
    }
    return d;
}

// Two links per box on average; a square of cells 260 x 200, each holding one box of 40 to 220
// by 30 to 160 pixels at a random place in it. A link goes from a random box to a box whose
// distance, in cells, is drawn evenly on a logarithmic scale from 1 to 40 cells (most links are
// short, a few cross a large part of the diagram), in a random direction.
Diagram MakeRandomDiagram(int linkCount) {
    Diagram d;
    const int boxCount = std::max(2, linkCount / 2);
    const int columns = static_cast<int>(std::ceil(std::sqrt(boxCount)));
    const int rows = (boxCount + columns - 1) / columns;
    std::mt19937 rng(2);
    std::uniform_int_distribution<int32_t> width(40, 220);
    std::uniform_int_distribution<int32_t> height(30, 160);
    for (int i = 0; i < boxCount; ++i) {
        const int32_t w = width(rng);
        const int32_t h = height(rng);
        const int32_t x =
            (i % columns) * 260 + std::uniform_int_distribution<int32_t>(0, 260 - w)(rng);
        const int32_t y =
            (i / columns) * 200 + std::uniform_int_distribution<int32_t>(0, 200 - h)(rng);
        d.boxes.push_back({x, y, x + w, y + h});
    }
    d.leaving.resize(boxCount);
    d.entering.resize(boxCount);
    std::uniform_int_distribution<int> box(0, boxCount - 1);
    std::uniform_real_distribution<double> logLength(0, std::log(40.0));
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
    std::uniform_int_distribution<int32_t> side(1, 4);
    for (int i = 0; i < linkCount; ++i) {
        const int from = box(rng);
        const double length = std::exp(logLength(rng));
        const double a = angle(rng);
        const int column = std::clamp(
            from % columns + static_cast<int>(std::lround(length * std::cos(a))), 0, columns - 1);
        const int row = std::clamp(
            from / columns + static_cast<int>(std::lround(length * std::sin(a))), 0, rows - 1);
        int to = std::min(row * columns + column, boxCount - 1);
        if (to == from) {
            to = (from + 1) % boxCount;
        }
        d.Link(from, to, side(rng), side(rng));
    }
    return d;
}

Diagram MakeDiagram(Kind kind, int linkCount) {
    return kind == Kind::Grid ? MakeGridDiagram(linkCount) : MakeRandomDiagram(linkCount);
}

void RerouteEveryBox(Diagram& d) {
    QuietListener listener;
    for (std::size_t b = 0; b < d.boxes.size(); ++b) {
        RerouteLinksOfBox(d.boxes[b], d.leaving[b], d.entering[b], listener);
    }
}

// Every box moved once: each link is routed twice, once from each of its boxes.
void BM_RerouteAllBoxes(benchmark::State& state, Kind kind) {
    Diagram d = MakeDiagram(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RerouteEveryBox(d);
        benchmark::DoNotOptimize(d.links.front()->Path().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One paint of the view, as the baseline: each link's crossings searched against every other link.
void BM_CrossingsLinkByLink(benchmark::State& state, Kind kind) {
    Diagram d = MakeDiagram(kind, static_cast<int>(state.range(0)));
    RerouteEveryBox(d);
    for (auto _ : state) {
        for (RoutedLink* link : d.all) {
            FindLinkCrossings(*link, d.all);
        }
        benchmark::DoNotOptimize(d.links.front()->Path().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One paint of the view: the crossings of the whole diagram in one sweep. Shows how many
// crossing points the paint leaves on the segments and how many segments it has.
void BM_CrossingsSweep(benchmark::State& state, Kind kind) {
    Diagram d = MakeDiagram(kind, static_cast<int>(state.range(0)));
    RerouteEveryBox(d);
    for (auto _ : state) {
        FindAllLinkCrossings(d.all);
        benchmark::DoNotOptimize(d.links.front()->Path().Size());
    }
    std::size_t points = 0;
    std::size_t segments = 0;
    for (const auto& link : d.links) {
        segments += link->Path().Size();
        for (const auto& s : link->Path().Segments()) {
            points += s->crossings->size();
        }
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["segments"] = static_cast<double>(segments);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int GoalLinks = 10000;
constexpr double FrameMs = 16.0;
constexpr double LeastSpeedUp = 30.0;

void Register() {
    for (Kind kind : {Kind::Grid, Kind::Random}) {
        const std::string name = KindNames[static_cast<int>(kind)];
        benchmark::RegisterBenchmark(("RerouteAllBoxes/" + name).c_str(), BM_RerouteAllBoxes, kind)
            ->Arg(100)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(30000)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        // The baseline takes seconds beyond 10,000 links.
        benchmark::RegisterBenchmark(("CrossingsLinkByLink/" + name).c_str(),
                                     BM_CrossingsLinkByLink, kind)
            ->Arg(100)
            ->Arg(1000)
            ->Arg(GoalLinks)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("CrossingsSweep/" + name).c_str(), BM_CrossingsSweep, kind)
            ->Arg(100)
            ->Arg(1000)
            ->Arg(GoalLinks)
            ->Arg(30000)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    std::vector<bench::Ratio> ratios;
    std::vector<bench::TimeGoal> times;
    for (const char* kind : KindNames) {
        for (int links : {100, 1000, GoalLinks}) {
            const std::string size = "/" + std::to_string(links) + "/real_time";
            ratios.push_back({std::string("crossings sweep / link by link, ") + kind + ", " +
                                  std::to_string(links) + " links",
                              std::string("CrossingsSweep/") + kind + size,
                              std::string("CrossingsLinkByLink/") + kind + size,
                              links == GoalLinks ? LeastSpeedUp : 0.0});
        }
        times.push_back(
            {std::string("crossings sweep, ") + kind + ", " + std::to_string(GoalLinks) + " links",
             std::string("CrossingsSweep/") + kind + "/" + std::to_string(GoalLinks) + "/real_time",
             FrameMs});
    }
    return bench::RunWithRatios(argc, argv, ratios, times);
}
