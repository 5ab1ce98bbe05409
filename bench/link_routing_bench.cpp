// How the cost of re-routing and of finding crossings grows with the diagram: generated diagrams
// of 100, 1,000, 10,000 and 30,000 links between boxes on a grid, with random side codes. The
// crossings of a paint are found by the sweep and, as the baseline, link against link; the ratio
// of the two is printed at the end. Goal: 10,000 links within one 60 Hz frame (16 ms) and at
// least 30 times faster than the baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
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
BENCHMARK(BM_RerouteAllBoxes)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Complexity();

// The diagram sizes of one paint, timed in milliseconds.
void PaintSizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
}

// One paint of the view, as the baseline: each link's crossings searched against every other link.
void BM_FindAllCrossingsLinkByLink(benchmark::State& state) {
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
BENCHMARK(BM_FindAllCrossingsLinkByLink)->Apply(PaintSizes);

// One paint of the view: the crossings of the whole diagram in one sweep.
void BM_FindAllCrossingsSweep(benchmark::State& state) {
    Diagram d = MakeDiagram(static_cast<int>(state.range(0)));
    RerouteEveryBox(d);
    std::size_t points = 0;
    for (auto _ : state) {
        FindAllLinkCrossings(d.all);
        benchmark::DoNotOptimize(d.links.front()->Path().Size());
    }
    for (const auto& link : d.links) {
        for (const auto& s : link->Path().Segments()) {
            points += s->crossings->size();
        }
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindAllCrossingsSweep)->Apply(PaintSizes);

// Keeps the time per iteration of every run (the median of repetitions), for the ratios printed
// after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the median stands for the run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration && run.iterations > 0) || median) {
                times_[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    void PrintRatios() const {
        for (const char* links : {"100", "1000", "10000", "30000"}) {
            const auto base = times_.find(std::string("BM_FindAllCrossingsLinkByLink/") + links);
            const auto sweep = times_.find(std::string("BM_FindAllCrossingsSweep/") + links);
            if (base != times_.end() && sweep != times_.end() && sweep->second > 0) {
                std::printf("crossings of %s links: sweep %.3f ms, link by link %.3f ms, %.1fx\n",
                            links, sweep->second * 1e3, base->second * 1e3,
                            base->second / sweep->second);
            }
        }
        std::printf(
            "goal: crossings of 10000 links under 16 ms and at least 30x faster than "
            "link by link\n");
    }

  private:
    std::map<std::string, double> times_;  // seconds per iteration
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
