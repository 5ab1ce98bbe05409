// How the cost of re-routing and of finding crossings grows with the diagram: generated diagrams
// of 100, 1,000 and 10,000 links between boxes on a grid, with random side codes.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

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
};

// Two links per box on average; boxes of 100 x 60 on a grid with 80 pixels between them.
Diagram MakeDiagram(int linkCount) {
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
        auto link =
            std::make_unique<BasicRoutedLink>(&d.boxes[from], &d.boxes[to], side(rng), side(rng));
        d.leaving[from].push_back(link.get());
        d.entering[to].push_back(link.get());
        d.all.push_back(link.get());
        d.links.push_back(std::move(link));
    }
    return d;
}

void RerouteEveryBox(Diagram& d) {
    QuietListener listener;
    for (std::size_t b = 0; b < d.boxes.size(); ++b) {
        RerouteLinksOfBox(d.boxes[b], d.leaving[b], d.entering[b], listener);
    }
}

// Every box moved once: each link is routed twice, once from each of its boxes.
void BM_RerouteAllBoxes(benchmark::State& state) {
    Diagram d = MakeDiagram(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RerouteEveryBox(d);
        benchmark::DoNotOptimize(d.links.front()->Path().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RerouteAllBoxes)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

// One paint of the view: the crossings of every link against all others.
void BM_FindAllCrossings(benchmark::State& state) {
    Diagram d = MakeDiagram(static_cast<int>(state.range(0)));
    RerouteEveryBox(d);
    for (auto _ : state) {
        for (RoutedLink* link : d.all) {
            FindLinkCrossings(*link, d.all);
        }
        benchmark::DoNotOptimize(d.links.front()->Path().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindAllCrossings)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
