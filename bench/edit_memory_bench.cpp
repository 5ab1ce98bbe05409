// Memory over a long edit in the designer's own window: a real main frame with the diagram's
// window of a document of 60 Message and Query Boxes forty to a row, each linked to the one
// before it, opened as the designer opens a file. Each step is a drag of a box (pressed in its
// middle, moved 30 pixels down or back up, released there) followed by a click on its link or
// beside it, in turn, each with the paint that follows; the box moved and recorded in the undo
// history every time. The history keeps its last ten actions, so after the first steps nothing
// that the author can reach grows any more.
// The same steps run again at a device scale of 2, in a second run of this program with
// GDK_SCALE=2 (the toolkit reads it once, as it starts), where the window's pictures hold four
// times the pixels.
// Needs an X display (scripts/start-xvfb). Prints, at each scale, the resident memory after the
// first 1,000 steps and after 3,000, and whether it grew by less than 2 MB in between.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls_folder.h"
#include "message_and_query_grid.h"
#include "open_designer.h"
#include "run_again.h"
#include "vpx/app/wx/statewright_app.h"
#include "vpx/document/app_state.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/editor/editor_window.h"
#include "window_spots.h"

namespace {

constexpr int kBoxes = 60;
constexpr int kSteps = 3000;
constexpr int kSettledSteps = 1000;  // memory counts from here
constexpr double kMostGrowthMb = 2.0;
constexpr int kDrag = 30;                           // pixels, down and back up in turn
constexpr int kBox = vpx::bench::kGridColumns + 2;  // in the window's second row

// Set in the run at a device scale of 2, which this program starts once its own run is over.
constexpr const char* kScale2Variable = "VPX_BENCH_EDIT_MEMORY_SCALE_2";

std::filesystem::path g_folder;  // the registry folder and the document of this run
int g_scale = 1;                 // the device pixels to one pixel of the window in this run

// Resident memory of the process, in megabytes.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// One designer frame with the document open, driven by the events its window gets.
class Designer {
  public:
    explicit Designer(const std::string& path) : open_(path, vpx::bench::DesignerWindowSize()) {
        if (!open_.opened()) {
            std::fprintf(stderr, "the view could not be made\n");
            std::exit(1);
        }
        if (open_.canvas().GetContentScaleFactor() != g_scale) {
            std::fprintf(stderr, "the window shows %g device pixels to a pixel, not %d\n",
                         open_.canvas().GetContentScaleFactor(), g_scale);
            std::exit(1);
        }
        vpx::app::TheApp().m_pMainFrame = &open_.frame();
        open_.frame().SetToolbarState(true);  // as the designer's File Open does
        Pump(std::chrono::milliseconds(800));
    }

    using Spot = vpx::bench::Spot;

    // The point of the spot at the dragged box, checked against what the window shows there.
    wxPoint At(Spot spot) const { return vpx::bench::SpotAt(open_, spot, kBox); }

    // The box dragged by dy, as the left button pressed in its middle, moved and released.
    void Drag(int dy) {
        const wxPoint from = At(Spot::Box);
        const wxPoint to(from.x, from.y + dy);
        Mouse(wxEVT_LEFT_DOWN, from, true);
        Mouse(wxEVT_MOTION, to, true);
        Mouse(wxEVT_LEFT_UP, to, false);
    }

    void Click(Spot spot) {
        const wxPoint at = At(spot);
        Mouse(wxEVT_LEFT_DOWN, at, true);
        Mouse(wxEVT_LEFT_UP, at, false);
    }

    std::size_t UndoRecords() const { return open_.view().diagram()->UndoHistory().size(); }

    static void Pump(std::chrono::steady_clock::duration span) {
        vpx::app::testing::OpenDesigner::Pump(span);
    }

  private:
    // The event as the window gets it, and the paint that follows, run to its end.
    void Mouse(wxEventType type, wxPoint at, bool leftDown) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = leftDown;
        event.SetEventObject(&open_.canvas());
        open_.canvas().GetEventHandler()->ProcessEvent(event);
        open_.canvas().Update();
        wxTheApp->Yield(true);
    }

    vpx::app::testing::OpenDesigner open_;
};

// What the run measured: resident memory after the settling steps and at the end.
double g_settledMb = 0;
double g_endMb = 0;
bool g_ran = false;

void BM_DragAndClick(benchmark::State& state) {
    Designer d((g_folder / "grid.sdg").string());
    const double openedMb = ResidentMb();
    int step = 0;
    for (auto _ : state) {
        d.Drag(step % 2 == 0 ? kDrag : -kDrag);
        d.Click(step % 2 == 0 ? Designer::Spot::Link : Designer::Spot::Nothing);
        if (++step == kSettledSteps) {
            g_settledMb = ResidentMb();
        }
    }
    g_endMb = ResidentMb();
    g_ran = step == kSteps && d.UndoRecords() > 0;
    state.SetItemsProcessed(state.iterations());
    state.counters["opened_MB"] = openedMb;
    state.counters["settled_MB"] = g_settledMb;
    state.counters["end_MB"] = g_endMb;
}

bool SetUp() {
    g_folder = vpx::bench::RegisterControlsInNewFolder(
        "/tmp/vpx-bench-edit-memory-XXXXXX", {MESSAGE_BOX_MODULE, LINK_MODULE, QUERY_BOX_MODULE});
    if (g_folder.empty()) {
        return false;
    }
    vpx::document::ResetAppState();
    vpx::editor::ResetEditorState();
    vpx::editor::ClearDiagramNodeList();
    vpx::document::CStatewrightDoc doc;
    vpx::editor::NullEditorWindow window;
    vpx::bench::BuildMessageAndQueryGrid(doc, kBoxes, window);
    doc.WriteFile((g_folder / "grid.sdg").string());
    return true;
}

// The memory goal: less than kMostGrowthMb more after all the steps than after the first ones.
bool PrintGoal() {
    const double growth = g_endMb - g_settledMb;
    const bool met = g_ran && growth < kMostGrowthMb;
    std::printf(
        "\nresident memory, %d drags and clicks on %d boxes at a device scale of %d: %.1f MB "
        "after %d, %.1f MB after %d, grew %.2f MB (%.2f KB a step) <%.1f MB %s\n",
        kSteps, kBoxes, g_scale, g_settledMb, kSettledSteps, g_endMb, kSteps, growth,
        growth * 1e3 / (kSteps - kSettledSteps), kMostGrowthMb, met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_edit_memory needs an X display (scripts/start-xvfb)\n");
        return 1;
    }
    g_scale = std::getenv(kScale2Variable) != nullptr ? 2 : 1;
    if (g_scale == 1) {
        ::setenv("GDK_SCALE", "1", 1);
    }
    int wxArgc = 1;
    char name[] = "bench_edit_memory";
    char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !SetUp()) {
        return 1;
    }
    const wxSize screen = wxGetDisplaySize();
    benchmark::RegisterBenchmark("BM_DragAndClick", BM_DragAndClick)
        ->Iterations(kSteps)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // Google Benchmark takes its own options out of argv: the run at a device scale of 2 gets
    // them as this run did.
    std::vector<char*> again(argv, argv + argc + 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintGoal();
    std::fflush(stdout);
    wxEntryCleanup();
    std::filesystem::remove_all(g_folder);
    if (g_scale != 1) {
        return 0;
    }
    if (!vpx::bench::RunAgainAtScale2(again.data(), screen,
                                      {std::string(kScale2Variable) + "=1"})) {
        std::fprintf(stderr, "the run at a device scale of 2 failed\n");
        return 1;
    }
    return 0;
}
