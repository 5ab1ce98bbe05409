// The view's paint of a diagram of 1,000 Message Boxes and 1,000 links with the real controls,
// into a bitmap of a window's size, against the same paint with the "ArrowType" records left
// out. Needs an X display (scripts/start-xvfb). Prints the ratio of the median rates, and
// whether the repaints of the unchanged diagram wrote to the registry store.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "diagram_paint.h"
#include "drawn_diagram.h"
#include "ratio_reporter.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/ui/testing/wx_session.h"

namespace {

constexpr int kBoxes = 1000;

std::filesystem::path g_folder;  // the registry folder of this run
std::unique_ptr<vpx::app::testing::DrawnDiagram> g_diagram;

void PaintOnce(vpx::app::ArrowTypeRecord record) {
    static wxBitmap bitmap(1280, 1024);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    vpx::app::PaintDiagramItems(dc, g_diagram->doc(), g_diagram->editor(), record);
}

void BM_Paint(benchmark::State& state) {
    for (auto _ : state) {
        PaintOnce(vpx::app::ArrowTypeRecord::Write);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Paint)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PaintWithoutArrowType(benchmark::State& state) {
    for (auto _ : state) {
        PaintOnce(vpx::app::ArrowTypeRecord::LeaveOut);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintWithoutArrowType)->UseRealTime()->Unit(benchmark::kMillisecond);

bool SetUp() {
    char folder[] = "/tmp/vpx-bench-paint-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    g_folder = folder;
    ::setenv("VPX_REGISTRY_DIR", folder, 1);
    for (const char* module : {MESSAGE_BOX_MODULE, LINK_MODULE}) {
        if (vpx::ole::RegisterServer(module) != vpx::ole::HrOk) {
            std::fprintf(stderr, "cannot register %s\n", module);
            return false;
        }
    }
    g_diagram = std::make_unique<vpx::app::testing::DrawnDiagram>(kBoxes);
    if (g_diagram->links() != kBoxes) {
        std::fprintf(stderr, "the diagram has %d links\n", g_diagram->links());
        return false;
    }
    PaintOnce(vpx::app::ArrowTypeRecord::Write);  // the first paint records the link kind
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_paint needs an X display (scripts/start-xvfb)\n");
        return 1;
    }
    vpx::ui::testing::WxSession wx;
    if (!wx.started() || !SetUp()) {
        return 1;
    }
    const auto hive = vpx::registry::testing::LocalMachineFile(g_folder);
    const std::uint32_t before = vpx::registry::testing::ChangeCounter(hive);
    const int rc = vpx::bench::RunWithRatios(
        argc, argv,
        {{"paint / paint without the ArrowType records (time)", "BM_Paint/real_time",
          "BM_PaintWithoutArrowType/real_time", 1.5, true}});
    const std::uint32_t writes = vpx::registry::testing::ChangeCounter(hive) - before;
    std::printf("%-58s %8u      ==0 %s\n", "registry store writes by the repaints", writes,
                writes == 0 ? "met" : "MISSED");
    g_diagram.reset();
    std::filesystem::remove_all(g_folder);
    return rc;
}
