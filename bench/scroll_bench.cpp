// Scrolling and clicking in the designer's own window: a real main frame with the diagram's
// window of a document of 60, 5,000 or 10,000 boxes, opened as the designer opens a file, in the
// two layouts of scroll_documents.h. Each step is the scroll event as the window's scroll bar
// sends it (a line, a page, or the thumb dragged by two lines), handled by the window, and the
// paint that follows, run to its end; a click is the left button pressed, with its paint, and
// released there, with its paint, on one and then the other of two boxes with links at the top
// of the window, so that each press selects anew; the press and the release are timed alone as
// well. On the 40-column documents a box's drag, a link drawn and a box placed are timed from
// their release to the end of its paint. The window shows the same part of every document of a
// layout, so what differs is only what the view does not show; but the 40-column document of 60
// boxes has only its first row and a half there, where the larger ones fill the view, so its rows
// paint fewer items and links than theirs.
// Both kinds of GTK scroll bars: the classic ones and the overlay ones that GTK gives by
// default, which fade out after a step and repaint the window under them meanwhile. Some rows
// run at a device scale of 2 as well, in a second run of this program with GDK_SCALE=2 (the
// toolkit reads it once, as it starts) on the same documents.
// Needs an X display (scripts/start-xvfb). Prints one table: each row's time at each size (of
// each round the median of its iterations' timed parts, and of those the median), and
// - each row at 5,000 and at 10,000 boxes against 60 boxes, each with its goal;
// - each row at a device scale of 2 against the same row at 1, at each size, with its goal.
// The paints in the 0.6 s after a step with overlay scroll bars are timed together, their
// number and the area they cover are counters; the table shows the time of one of them.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls_folder.h"
#include "ratio_reporter.h"
#include "run_again.h"
#include "scroll_designer.h"
#include "scroll_documents.h"

namespace {

using vpx::bench::Designer;
using vpx::bench::kFade;
using vpx::bench::kGridLayout;
using vpx::bench::kLayouts;
using vpx::bench::kRowsLayout;

// The documents' sizes: the table's columns. Each row at each larger size is within kSizeGoal
// times its time at kSizes[0].
constexpr int kSizes[] = {60, 5000, 10000};
constexpr double kSizeGoal = 2;
// A row at a device scale of 2, four times the pixels, within this many times the same row at 1.
constexpr double kScaleGoal = 3;
// Each run is made once in each of this many rounds over all the documents, and the median of
// the rounds is shown. A slowdown of the machine that lasts a second or so (on this machine now
// and then every figure rose by half meanwhile) falls so on one round of a run at most, where
// five repetitions side by side fell in it together and moved the run's median.
constexpr int kRounds = 4;

// Set in the run at a device scale of 2: the folder of the documents and the registry, which
// the first run made.
constexpr const char* kFolderVariable = "VPX_BENCH_SCROLL_FOLDER";
// Where that run leaves its times, in the folder, a line each: seconds, then the run's name.
constexpr const char* kScale2Times = "scale-2.times";

std::filesystem::path g_folder;  // the registry folder and the documents of this run

std::string DocumentPath(int layout, int boxes) {
    return (g_folder / (std::string(kLayouts[layout].file) + std::to_string(boxes) + ".sdg"))
        .string();
}

// The time of each iteration's timed part, kept beside the benchmark's own: a run's figure is
// their median, which a slow iteration now and then (a pause of the X server or of another
// program) leaves as it is, where it shifts the mean of the run. The median is handed to the
// run as it ends, when this goes out of scope.
class TimedParts {
  public:
    explicit TimedParts(benchmark::State& state) : state_(state) {}
    ~TimedParts() {
        if (times_.empty()) {
            return;
        }
        const auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
        std::nth_element(times_.begin(), middle, times_.end());
        state_.counters[vpx::bench::IterationMedianCounter] = *middle;
    }
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() {
        Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }
    // An iteration's time that the run measured itself, in seconds.
    void Add(double seconds) { times_.push_back(seconds); }

  private:
    benchmark::State& state_;
    std::chrono::steady_clock::time_point start_;
    std::vector<double> times_;
};

// Steps down and back up in turn, so that the window keeps showing the same part.
void Steps(benchmark::State& state, Designer& d, wxEventType down, wxEventType up) {
    bool downNext = true;
    TimedParts parts(state);
    for (auto _ : state) {
        parts.Start();
        d.Scroll(downNext ? down : up, downNext);
        parts.Stop();
        downNext = !downNext;
    }
    state.SetItemsProcessed(state.iterations());
}

void LineStep(benchmark::State& state, Designer& d, int) {
    Steps(state, d, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_LINEUP);
}

void PageStep(benchmark::State& state, Designer& d, int) {
    Steps(state, d, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_PAGEUP);
}

void ThumbTrack(benchmark::State& state, Designer& d, int) {
    Steps(state, d, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBTRACK);
}

// Which part of a click a run times.
enum class ClickPart { Whole, Press, Release };

// Clicks as the author picks a box: pressed and released on one and then the other of two
// boxes with links at the top of the window (each press selects anew), timing the part asked
// for.
void Clicks(benchmark::State& state, Designer& d, int, ClickPart timed) {
    int box = 1;
    TimedParts parts(state);
    for (auto _ : state) {
        state.PauseTiming();
        const wxPoint at = d.At(Designer::Spot::Box, box);
        box = 3 - box;
        if (timed != ClickPart::Release) {
            state.ResumeTiming();
            parts.Start();
        }
        d.Mouse(wxEVT_LEFT_DOWN, at);
        if (timed == ClickPart::Release) {
            state.ResumeTiming();
            parts.Start();
        } else if (timed == ClickPart::Press) {
            parts.Stop();
            state.PauseTiming();
        }
        d.Mouse(wxEVT_LEFT_UP, at);
        if (timed == ClickPart::Press) {
            state.ResumeTiming();
        } else {
            parts.Stop();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void Click(benchmark::State& state, Designer& d, int layout) {
    Clicks(state, d, layout, ClickPart::Whole);
}

// A click after four line steps of the bar, as the author makes it: the steps, which the window
// shows at once, and the mouse's move from the bar onto the box, the first event after them,
// before which the items follow the steps, are untimed (the author waits for neither); then the
// press and release on the box. The steps go down and back up in turn, so that the window keeps
// showing the same part at each click.
void ClickAfterSteps(benchmark::State& state, Designer& d, int) {
    constexpr int kSteps = 4;
    int box = 1;
    bool downNext = true;
    TimedParts parts(state);
    for (auto _ : state) {
        state.PauseTiming();
        for (int step = 0; step < kSteps; ++step) {
            d.Scroll(downNext ? wxEVT_SCROLLWIN_LINEDOWN : wxEVT_SCROLLWIN_LINEUP);
        }
        downNext = !downNext;
        const wxPoint at = d.At(Designer::Spot::Box, box);
        box = 3 - box;
        d.Hover(at);
        state.ResumeTiming();
        parts.Start();
        d.Mouse(wxEVT_LEFT_DOWN, at);
        d.Mouse(wxEVT_LEFT_UP, at);
        parts.Stop();
    }
    state.SetItemsProcessed(state.iterations());
}

void Press(benchmark::State& state, Designer& d, int layout) {
    Clicks(state, d, layout, ClickPart::Press);
}

void Release(benchmark::State& state, Designer& d, int layout) {
    Clicks(state, d, layout, ClickPart::Release);
}

// What the author changes, each timed from the release to the end of its paint: a box dragged
// by (30, 20), with its links; a link drawn from the clicked box to one of the row above; a
// Message Box placed with a click beside the clicked box. Each is undone after, untimed (the
// box dragged back), so that the document stays as it was.
enum class Edit { DragEnd, LinkDrawn, Placement };

// The mouse pressed at `from`, moved to `to` in two steps and released there, each with its
// paint; the release alone timed.
void PressMoveRelease(benchmark::State& state, TimedParts& parts, Designer& d, wxPoint from,
                      wxPoint to) {
    d.Mouse(wxEVT_LEFT_DOWN, from);
    for (int step = 1; step <= 2 && from != to; ++step) {
        d.Mouse(wxEVT_MOTION, from + (to - from) * step / 2);
    }
    state.ResumeTiming();
    parts.Start();
    d.Mouse(wxEVT_LEFT_UP, to);
    parts.Stop();
    state.PauseTiming();
}

void Edits(benchmark::State& state, Designer& d, int layout, Edit edit) {
    const int box = kLayouts[layout].clickedBox;
    const wxPoint by(30, 20);
    TimedParts parts(state);
    for (auto _ : state) {
        state.PauseTiming();
        wxPoint from = d.At(Designer::Spot::Box, box);
        wxPoint to = from;
        if (edit == Edit::DragEnd) {
            to = from + by;
        } else if (edit == Edit::LinkDrawn) {
            d.Tool(vpx::editor::CmdLinkStates);
            const int columns =
                layout == kGridLayout ? vpx::bench::kGridColumns : vpx::bench::kColumns;
            to = d.At(Designer::Spot::Box, box - columns + 1);  // in the row above
        } else {
            d.Tool(vpx::editor::CmdDrawMessageBox);
            from = to = d.At(Designer::Spot::Nothing, box);
        }
        PressMoveRelease(state, parts, d, from, to);
        if (edit == Edit::DragEnd) {
            d.Mouse(wxEVT_LEFT_DOWN, to);
            d.Mouse(wxEVT_MOTION, from);
            d.Mouse(wxEVT_LEFT_UP, from);
        } else if (edit == Edit::LinkDrawn || edit == Edit::Placement) {
            d.Undo();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void DragEnd(benchmark::State& state, Designer& d, int layout) {
    Edits(state, d, layout, Edit::DragEnd);
}

void LinkDrawn(benchmark::State& state, Designer& d, int layout) {
    Edits(state, d, layout, Edit::LinkDrawn);
}

void Placement(benchmark::State& state, Designer& d, int layout) {
    Edits(state, d, layout, Edit::Placement);
}

// The paints after one line step while an overlay bar fades: their time in all is the time of
// the iteration; their number and mean area are counters. How many paints the fade asks for is
// the toolkit's doing, so the run's figure is the time of one of them (the median iteration's
// time in all over its paints).
void PaintsWhileTheBarFades(benchmark::State& state, Designer& d, int) {
    bool downNext = true;
    long paints = 0;
    double pixels = 0;
    TimedParts eachPaint(state);
    for (auto _ : state) {
        d.Scroll(downNext ? wxEVT_SCROLLWIN_LINEDOWN : wxEVT_SCROLLWIN_LINEUP);
        downNext = !downNext;
        d.meter().Reset();
        Designer::Pump(kFade);
        state.SetIterationTime(d.meter().seconds);
        paints += d.meter().paints;
        pixels += d.meter().pixels;
        if (d.meter().paints > 0) {
            eachPaint.Add(d.meter().seconds / static_cast<double>(d.meter().paints));
        }
    }
    state.SetItemsProcessed(state.iterations());
    const double steps = static_cast<double>(state.iterations());
    state.counters["paints"] = static_cast<double>(paints) / steps;
    state.counters["pixels_each"] = paints > 0 ? pixels / static_cast<double>(paints) : 0;
}

// How the runs of a row drive the window.
using Fn = void (*)(benchmark::State&, Designer&, int layout);

enum class Bars { Classic, Overlay };

// A row of the table: one kind of run on one layout with one kind of scroll bars, at one device
// scale, timed on a document of each size. The table below is the whole list: a new row is one
// more entry.
struct Row {
    const char* shown;  // in the table, followed by the layout, the bars and the scale
    Fn fn;
    int layout;
    Bars bars;
    int scale = 1;
    int iterations = 30;      // of each round
    bool manualTime = false;  // the run gives each iteration's time itself
};

// clang-format off
const Row kRows[] = {
    // what, run, layout, bars, device scale, iterations of a round, own time
    {"line step", LineStep, kRowsLayout, Bars::Classic},
    {"page step", PageStep, kRowsLayout, Bars::Classic},
    {"thumb track", ThumbTrack, kRowsLayout, Bars::Classic},
    {"click", Click, kRowsLayout, Bars::Classic},
    {"click after steps", ClickAfterSteps, kRowsLayout, Bars::Classic},
    {"press", Press, kRowsLayout, Bars::Classic},
    {"release", Release, kRowsLayout, Bars::Classic},
    {"line step", LineStep, kRowsLayout, Bars::Overlay},
    {"page step", PageStep, kRowsLayout, Bars::Overlay},
    {"thumb track", ThumbTrack, kRowsLayout, Bars::Overlay},
    {"click", Click, kRowsLayout, Bars::Overlay},
    {"press", Press, kRowsLayout, Bars::Overlay},
    {"release", Release, kRowsLayout, Bars::Overlay},
    {"a paint while the bar fades", PaintsWhileTheBarFades, kRowsLayout, Bars::Overlay, 1, 3, true},
    {"line step", LineStep, kGridLayout, Bars::Classic},
    {"page step", PageStep, kGridLayout, Bars::Classic},
    {"thumb track", ThumbTrack, kGridLayout, Bars::Classic},
    {"click", Click, kGridLayout, Bars::Classic},
    {"click after steps", ClickAfterSteps, kGridLayout, Bars::Classic},
    {"press", Press, kGridLayout, Bars::Classic},
    {"release", Release, kGridLayout, Bars::Classic},
    {"line step", LineStep, kGridLayout, Bars::Overlay},
    {"page step", PageStep, kGridLayout, Bars::Overlay},
    {"thumb track", ThumbTrack, kGridLayout, Bars::Overlay},
    {"click", Click, kGridLayout, Bars::Overlay},
    {"press", Press, kGridLayout, Bars::Overlay},
    {"release", Release, kGridLayout, Bars::Overlay},
    {"a paint while the bar fades", PaintsWhileTheBarFades, kGridLayout, Bars::Overlay, 1, 3, true},
    {"drag end", DragEnd, kGridLayout, Bars::Classic},
    {"link drawn", LinkDrawn, kGridLayout, Bars::Classic},
    {"placement", Placement, kGridLayout, Bars::Classic},
    {"line step", LineStep, kRowsLayout, Bars::Classic, 2},
    {"page step", PageStep, kRowsLayout, Bars::Classic, 2},
    {"thumb track", ThumbTrack, kRowsLayout, Bars::Classic, 2},
    {"click", Click, kRowsLayout, Bars::Classic, 2},
    {"line step", LineStep, kGridLayout, Bars::Classic, 2},
    {"page step", PageStep, kGridLayout, Bars::Classic, 2},
    {"thumb track", ThumbTrack, kGridLayout, Bars::Classic, 2},
    {"click", Click, kGridLayout, Bars::Classic, 2},
};
// clang-format on

std::string RowName(const Row& row, int scale) {
    return std::string(row.shown) + ", " + kLayouts[row.layout].shown +
           (row.bars == Bars::Overlay ? ", overlay" : ", classic") +
           (scale == 1 ? "" : ", device scale " + std::to_string(scale));
}

std::string RunName(const Row& row, int scale, int boxes) {
    return RowName(row, scale) + "/boxes:" + std::to_string(boxes);
}

// The designer of the document asked for, in front, settled and warmed up. One at a time: wx's
// documents report their end to the document manager made last, so a designer closes before the
// next one opens.
std::string g_designerPath;
std::unique_ptr<Designer> g_designer;

Designer& DesignerFor(const Row& row, int boxes) {
    const std::string path = DocumentPath(row.layout, boxes);
    const bool opening = g_designer == nullptr || g_designerPath != path;
    if (opening) {
        g_designer.reset();
        g_designer = std::make_unique<Designer>(path);
        g_designerPath = path;
        if (g_designer->Scale() != row.scale) {
            std::fprintf(stderr, "the window shows %g device pixels to a pixel, not %d\n",
                         g_designer->Scale(), row.scale);
            std::exit(1);
        }
    }
    g_designer->Front(row.bars == Bars::Overlay);
    if (opening) {
        g_designer->WarmUp();
    }
    return *g_designer;
}

// The rows of this run's device scale on one document, with the bars of one kind together.
void RegisterDocument(int scale, int layout, int boxes) {
    for (Bars bars : {Bars::Classic, Bars::Overlay}) {
        for (const Row& row : kRows) {
            if (row.layout != layout || row.bars != bars || row.scale != scale) {
                continue;
            }
            auto* b = benchmark::RegisterBenchmark(
                RunName(row, scale, boxes).c_str(), [&row, boxes](benchmark::State& s) {
                    row.fn(s, DesignerFor(row, boxes), row.layout);
                });
            b->Iterations(row.iterations)->Unit(benchmark::kMillisecond);
            if (row.manualTime) {
                b->UseManualTime();
            } else {
                b->UseRealTime();
            }
        }
    }
}

// The rows of this run's device scale in rounds, each round document by document, so that each
// designer opens once a round.
void Register(int scale) {
    for (int round = 0; round < kRounds; ++round) {
        for (int layout : {kRowsLayout, kGridLayout}) {
            for (int boxes : kSizes) {
                RegisterDocument(scale, layout, boxes);
            }
        }
    }
}

using Times = std::map<std::string, double>;  // seconds of one run, by run name

// Runs this program again at a device scale of 2, on this run's documents and registry, for
// the rows of that scale, on a display whose screen holds the window (`screen`: the size of this
// run's); adds their times. False when that run failed.
bool RunAtScale2(char** argv, wxSize screen, Times& times) {
    if (!vpx::bench::RunAgainAtScale2(argv, screen,
                                      {std::string(kFolderVariable) + "=" + g_folder.string()})) {
        std::fprintf(stderr, "the run at a device scale of 2 failed\n");
        return false;
    }
    std::ifstream in(g_folder / kScale2Times);
    double seconds = 0;
    std::string name;
    while (in >> seconds && std::getline(in >> std::ws, name)) {
        times[name] = seconds;
    }
    return true;
}

// The times of the run at a device scale of 2, for the first run.
void WriteTimes(const Times& times) {
    std::ofstream out(g_folder / kScale2Times);
    for (const auto& [name, seconds] : times) {
        out << seconds << ' ' << name << '\n';
    }
}

// A ratio of two times, or "not run"; with its goal, "met" or "MISSED".
std::string Ratio(const Times& times, const std::string& measured, const std::string& base,
                  double goal) {
    auto m = times.find(measured);
    auto b = times.find(base);
    if (m == times.end() || b == times.end() || b->second <= 0) {
        return goal > 0 ? "not run MISSED" : "not run";
    }
    const double ratio = m->second / b->second;
    char text[64];
    std::snprintf(text, sizeof text, goal > 0 ? "%6.2fx %s" : "%6.2fx", ratio,
                  ratio <= goal ? "met" : "MISSED");
    return text;
}

// A row at its device scale against the same row at 1, at the size where the scale costs most,
// with its goal; "not run" when a size of either was not measured.
std::string AgainstScale1(const Times& times, const Row& row) {
    std::string worst;
    double most = -1;
    for (int boxes : kSizes) {
        const std::string scaled = RunName(row, row.scale, boxes);
        const std::string plain = RunName(row, 1, boxes);
        if (!times.count(scaled) || !times.count(plain)) {
            return Ratio(times, scaled, plain, kScaleGoal);
        }
        if (times.at(scaled) / times.at(plain) > most) {
            most = times.at(scaled) / times.at(plain);
            worst = Ratio(times, scaled, plain, kScaleGoal);
        }
    }
    return worst;
}

// The table: each row's median time at each size; 5,000 and 10,000 against 60 boxes, each with
// its goal; at a device scale of 2, the largest multiple of the row at 1 with its goal.
void PrintTable(const Times& times) {
    std::printf("\n%-48s %27s  %-15s %-15s %s\n", "", "median time of a step, ms", "5,000 / 60",
                "10,000 / 60", "scale 2 / scale 1");
    std::printf("%-48s %8s %8s %9s  %-15s %-15s %s\n", "row", "60", "5,000", "10,000",
                "(at most 2x)", "(at most 2x)", "(at most 3x, worst size)");
    for (const Row& row : kRows) {
        // A row that the command line left out.
        if (std::none_of(std::begin(kSizes), std::end(kSizes), [&](int boxes) {
                return times.count(RunName(row, row.scale, boxes)) != 0;
            })) {
            continue;
        }
        std::printf("%-48s", RowName(row, row.scale).c_str());
        for (int boxes : kSizes) {
            auto t = times.find(RunName(row, row.scale, boxes));
            if (t == times.end()) {
                std::printf(" %8s", "-");
            } else {
                std::printf(" %8.2f", t->second * 1e3);
            }
        }
        const std::string small = RunName(row, row.scale, kSizes[0]);
        std::printf("  %-15s %-15s",
                    Ratio(times, RunName(row, row.scale, kSizes[1]), small, kSizeGoal).c_str(),
                    Ratio(times, RunName(row, row.scale, kSizes[2]), small, kSizeGoal).c_str());
        if (row.scale != 1) {
            std::printf(" %s", AgainstScale1(times, row).c_str());
        }
        std::printf("\n");
    }
}

bool SetUp() {
    g_folder = vpx::bench::RegisterControlsInNewFolder(
        "/tmp/vpx-bench-scroll-XXXXXX", {MESSAGE_BOX_MODULE, LINK_MODULE, QUERY_BOX_MODULE});
    if (g_folder.empty()) {
        return false;
    }
    for (int layout : {kRowsLayout, kGridLayout}) {
        for (int boxes : kSizes) {
            vpx::bench::WriteDocument(DocumentPath(layout, boxes), layout, boxes);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_scroll needs an X display (scripts/start-xvfb)\n");
        return 1;
    }
    // The run at a device scale of 2 is this program again, on the first run's documents.
    const char* folder = std::getenv(kFolderVariable);
    const int scale = folder != nullptr ? 2 : 1;
    if (folder == nullptr) {
        ::setenv("GDK_SCALE", "1", 1);
        if (const char* overlay = std::getenv("GTK_OVERLAY_SCROLLING")) {
            std::printf(
                "GTK_OVERLAY_SCROLLING=%s: each bar kind is set on the window all the same\n",
                overlay);
        }
    } else {
        g_folder = folder;
    }
    int wxArgc = 1;
    char name[] = "bench_scroll";
    char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || (scale == 1 && !SetUp())) {
        return 1;
    }
    const wxSize screen = wxGetDisplaySize();
    Register(scale);
    vpx::bench::RatioReporter reporter;
    const bool ran = vpx::bench::RunBenchmarks(
        argc, argv, {"--benchmark_report_aggregates_only=true"}, reporter);
    std::fflush(stdout);
    g_designer.reset();
    wxEntryCleanup();
    Times times = reporter.SecondsByRegisteredName();
    if (scale != 1) {
        WriteTimes(times);
        return ran ? 0 : 1;
    }
    const bool scaled = ran && RunAtScale2(argv, screen, times);
    PrintTable(times);
    std::filesystem::remove_all(g_folder);
    return ran && scaled ? 0 : 1;
}
