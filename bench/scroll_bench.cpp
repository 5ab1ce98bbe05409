// Scrolling and clicking in the designer's own window: a real main frame with the diagram's
// window of a document of 60, 1,000 or 5,000 boxes, opened as the designer opens a file, in two
// layouts: Message Boxes ten to a row, each linked to the next and every fourth to the one below
// as well; and Message and Query Boxes in turn forty to a row, each linked to the one before it,
// so that the link at each row's end runs back along the whole row. Each step is the scroll
// event as the window's scroll bar sends it (a line, a page, or the thumb dragged by two lines),
// handled by the window, and the paint that follows, run to its end; a click is the left button
// pressed, with its paint, and released there, with its paint, on a box, on its link and beside
// them in turn, so that each press selects anew; the press and the release are timed alone as
// well. The window shows the same part of every document of a layout, so what differs is only
// what the view does not show.
// Both kinds of GTK scroll bars: the classic ones and the overlay ones that GTK gives by
// default, which fade out after a step and repaint the window under them meanwhile.
// Needs an X display (scripts/start-xvfb). Prints, as ratios of median times, for each layout:
// - a line step, a page step and a thumb track at 5,000 boxes against the same at 60 boxes;
// - a click, its press and its release at 5,000 boxes against 60 boxes;
// - the time of the paints in the 0.6 s after a step with overlay scroll bars, at 5,000 boxes
//   against 60 boxes, with their number and the area they cover.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls_folder.h"
#include "drawn_diagram.h"
#include "message_and_query_grid.h"
#include "open_designer.h"
#include "ratio_reporter.h"
#include "vpx/app/wx/statewright_app.h"
#include "vpx/document/app_state.h"
#include "vpx/ole/control_factory.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {60, 1000, 5000};

// The documents' layouts: what each is called, in files and in the ratios, and the box clicked
// on and beside, in the window's second row whatever the document's size.
struct Layout {
    const char* file;
    const char* shown;
    int clickedBox;
};
constexpr Layout kLayouts[] = {
    {"rows", "10 columns", 12},
    {"grid", "40 columns", vpx::bench::kGridColumns + 2},
};

// The rows layout: ten to a row, every fourth box linked to the box below it as well.
constexpr int kColumns = 10;
constexpr int kDownLinkEvery = 4;
// How far a thumb track takes the bar: two lines.
constexpr int kThumbUnits = 2 * vpx::editor::ScrollLine;
// How long an overlay scroll bar takes to fade after a step, and a little more.
constexpr auto kFade = std::chrono::milliseconds(600);

std::filesystem::path g_folder;  // the registry folder and the documents of this run

std::string DocumentPath(int layout, int boxes) {
    return (g_folder / (std::string(kLayouts[layout].file) + std::to_string(boxes) + ".sdg"))
        .string();
}

// The canvas's paints as they run: how many, how long in all, and the area they covered.
class PaintMeter : public wxEvtHandler {
  public:
    bool ProcessEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_PAINT || GetNextHandler() == nullptr) {
            return wxEvtHandler::ProcessEvent(event);
        }
        const wxRect box = canvas_->GetUpdateRegion().GetBox();
        const Clock::time_point start = Clock::now();
        const bool done = GetNextHandler()->ProcessEvent(event);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++paints;
        pixels += static_cast<double>(box.width) * box.height;
        if (std::getenv("VPX_BENCH_SHOW_PAINTS") != nullptr) {
            std::printf("paint %d x %d at (%d, %d)\n", box.width, box.height, box.x, box.y);
        }
        return done;
    }
    void Reset() {
        paints = 0;
        seconds = 0;
        pixels = 0;
    }
    void Attach(wxWindow* canvas) { canvas_ = canvas; }

    long paints = 0;
    double seconds = 0;
    double pixels = 0;

  private:
    wxWindow* canvas_ = nullptr;
};

// One designer frame with one open document, its canvas's paints metered.
class Designer {
  public:
    explicit Designer(const std::string& path) : open_(path, wxSize(1100, 900)) {
        if (!open_.opened()) {
            std::fprintf(stderr, "the view could not be made\n");
            std::exit(1);
        }
        meter_.Attach(&open_.canvas());
        open_.canvas().PushEventHandler(&meter_);
        Settle();
    }
    ~Designer() { open_.canvas().RemoveEventHandler(&meter_); }
    Designer(const Designer&) = delete;
    Designer& operator=(const Designer&) = delete;

    // Brings this designer's frame to the front, with the scroll bars of the kind asked for.
    void Front(bool overlay) {
        vpx::app::TheApp().m_pMainFrame = &open_.frame();
        open_.frame().Show();
        open_.frame().Raise();
        if (!vpx::app::testing::SetOverlayScrolling(&open_.canvas(), overlay)) {
            std::fprintf(stderr, "the scroll bars' kind cannot be set\n");
            std::exit(1);
        }
    }

    // The scroll bar's event, as the window gets it from the bar, and its paint. A thumb track
    // takes the bar kThumbUnits down or up from where it stands.
    void Scroll(wxEventType type, bool down = true) {
        const long before = meter_.paints;
        const int position = open_.view().diagram()->m_nScrollPosV;
        wxScrollWinEvent event(type, down ? position + kThumbUnits : position - kThumbUnits,
                               wxVERTICAL);
        event.SetEventObject(&open_.canvas());
        open_.canvas().GetEventHandler()->ProcessEvent(event);
        FinishPaint(before);
    }

    // Where a click goes: on a box, on a link, beside them.
    enum class Spot { Box, Link, Nothing };

    // The point of the spot at box n: its middle, the middle of the link leaving it, or halfway
    // to the next box of its row; ends the process when the window does not show there what
    // the spot names.
    wxPoint At(Spot spot, int n) {
        const vpx::document::CStatewrightCntrItem* box = open_.Box(n);
        if (box == nullptr || box->m_leavingLinks.empty()) {
            std::fprintf(stderr, "no box %d with a link\n", n);
            std::exit(1);
        }
        const vpx::ole::Rect r = box->m_rect;
        wxPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (spot == Spot::Link) {
            const auto& path = box->m_leavingLinks.front()->m_pSegmentList->Segments();
            const vpx::LinkSegment& s = *path[path.size() / 2];
            at = wxPoint((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
        } else if (spot == Spot::Nothing) {
            at.x = r.right + 40;
        }
        const vpx::document::CStatewrightCntrItem* shown =
            open_.view().diagram()->HitTestItems({at.x, at.y}, false);
        const bool seen = spot == Spot::Box    ? shown == box
                          : spot == Spot::Link ? shown != nullptr && shown->IsLink()
                                               : shown == nullptr;
        if (!wxRect(open_.canvas().GetClientSize()).Contains(at) || !seen) {
            std::fprintf(stderr, "the window does not show spot %d of box %d at (%d, %d)\n",
                         static_cast<int>(spot), n, at.x, at.y);
            std::exit(1);
        }
        return at;
    }

    // The left button pressed (or released) at a point, and the paint that follows.
    void Mouse(wxEventType type, wxPoint at) {
        const long before = meter_.paints;
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(&open_.canvas());
        open_.canvas().GetEventHandler()->ProcessEvent(event);
        FinishPaint(before);
    }

    static void Pump(Clock::duration span) { vpx::app::testing::OpenDesigner::Pump(span); }

    // Runs the event loop until nothing has been painted for a while.
    void Settle() {
        long painted = -1;
        while (painted != meter_.paints) {
            painted = meter_.paints;
            Pump(std::chrono::milliseconds(800));
        }
    }

    PaintMeter& meter() { return meter_; }

  private:
    // The paint that the event asked for, run to its end.
    void FinishPaint(long before) {
        open_.canvas().Update();
        const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
        while (meter_.paints == before && Clock::now() < end) {
            wxTheApp->Yield(true);
        }
    }

    vpx::app::testing::OpenDesigner open_;
    PaintMeter meter_;
};

// The designer of the document asked for, in front and settled. One at a time: wx's documents
// report their end to the document manager made last, so a designer closes before the next one
// opens.
std::string g_designerPath;
std::unique_ptr<Designer> g_designer;

// The designer of the run's layout and size (its first two arguments) with the bars of its
// third.
Designer& DesignerFor(const benchmark::State& state) {
    const std::string path =
        DocumentPath(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (g_designer == nullptr || g_designerPath != path) {
        g_designer.reset();
        g_designer = std::make_unique<Designer>(path);
        g_designerPath = path;
    }
    g_designer->Front(state.range(2) != 0);
    g_designer->Settle();
    return *g_designer;
}

// Steps down and back up in turn, so that the window keeps showing the same part.
void Steps(benchmark::State& state, wxEventType down, wxEventType up) {
    Designer& d = DesignerFor(state);
    bool downNext = true;
    for (auto _ : state) {
        d.Scroll(downNext ? down : up, downNext);
        downNext = !downNext;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LineStep(benchmark::State& state) {
    Steps(state, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_LINEUP);
}

void BM_PageStep(benchmark::State& state) {
    Steps(state, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_PAGEUP);
}

void BM_ThumbTrack(benchmark::State& state) {
    Steps(state, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBTRACK);
}

// Which part of a click a run times.
enum class ClickPart { Whole, Press, Release };

// Clicks on a box, on its link and beside them in turn, as the author picks things (each press
// selects anew), timing the part asked for.
void Clicks(benchmark::State& state, ClickPart timed) {
    Designer& d = DesignerFor(state);
    const int box = kLayouts[state.range(0)].clickedBox;
    const Designer::Spot spots[] = {Designer::Spot::Box, Designer::Spot::Link,
                                    Designer::Spot::Nothing};
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const wxPoint at = d.At(spots[next], box);
        next = (next + 1) % std::size(spots);
        if (timed != ClickPart::Release) {
            state.ResumeTiming();
        }
        d.Mouse(wxEVT_LEFT_DOWN, at);
        if (timed == ClickPart::Release) {
            state.ResumeTiming();
        } else if (timed == ClickPart::Press) {
            state.PauseTiming();
        }
        d.Mouse(wxEVT_LEFT_UP, at);
        if (timed == ClickPart::Press) {
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Click(benchmark::State& state) {
    Clicks(state, ClickPart::Whole);
}

void BM_Press(benchmark::State& state) {
    Clicks(state, ClickPart::Press);
}

void BM_Release(benchmark::State& state) {
    Clicks(state, ClickPart::Release);
}

// The paints after one line step while an overlay bar fades: their time in all is the time of
// the iteration; their number and mean area are counters.
void BM_PaintsWhileTheBarFades(benchmark::State& state) {
    Designer& d = DesignerFor(state);
    bool downNext = true;
    long paints = 0;
    double pixels = 0;
    for (auto _ : state) {
        d.Scroll(downNext ? wxEVT_SCROLLWIN_LINEDOWN : wxEVT_SCROLLWIN_LINEUP);
        downNext = !downNext;
        d.meter().Reset();
        Designer::Pump(kFade);
        state.SetIterationTime(d.meter().seconds);
        paints += d.meter().paints;
        pixels += d.meter().pixels;
    }
    state.SetItemsProcessed(state.iterations());
    const double steps = static_cast<double>(state.iterations());
    state.counters["paints"] = static_cast<double>(paints) / steps;
    state.counters["pixels_each"] = paints > 0 ? pixels / static_cast<double>(paints) : 0;
}

using Fn = void (*)(benchmark::State&);
// The runs measured on each layout, size and kind of bar, with what the ratios call them.
const struct {
    const char* name;
    Fn fn;
    const char* shown;
} kRuns[] = {{"BM_LineStep", BM_LineStep, "line step"},
             {"BM_PageStep", BM_PageStep, "page step"},
             {"BM_ThumbTrack", BM_ThumbTrack, "thumb track"},
             {"BM_Click", BM_Click, "click"},
             {"BM_Press", BM_Press, "press"},
             {"BM_Release", BM_Release, "release"}};

// The runs are registered document by document, so that each designer opens once.
void Register() {
    for (int layout = 0; layout < static_cast<int>(std::size(kLayouts)); ++layout) {
        for (int boxes : kSizes) {
            for (int overlay : {0, 1}) {
                for (const auto& run : kRuns) {
                    benchmark::RegisterBenchmark(run.name, run.fn)
                        ->Args({layout, boxes, overlay})
                        ->ArgNames({"layout", "boxes", "overlay"})
                        ->UseRealTime()
                        ->Unit(benchmark::kMillisecond);
                }
            }
            benchmark::RegisterBenchmark("BM_PaintsWhileTheBarFades", BM_PaintsWhileTheBarFades)
                ->Args({layout, boxes, 1})
                ->ArgNames({"layout", "boxes", "overlay"})
                ->Iterations(4)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

std::string Run(const char* name, int layout, int boxes, int overlay) {
    return std::string(name) + "/layout:" + std::to_string(layout) +
           "/boxes:" + std::to_string(boxes) + "/overlay:" + std::to_string(overlay) + "/real_time";
}

std::string FadeRun(int layout, int boxes) {
    return "BM_PaintsWhileTheBarFades/layout:" + std::to_string(layout) +
           "/boxes:" + std::to_string(boxes) + "/overlay:1/iterations:4/manual_time";
}

std::vector<vpx::bench::Ratio> Ratios() {
    std::vector<vpx::bench::Ratio> ratios;
    for (int layout = 0; layout < static_cast<int>(std::size(kLayouts)); ++layout) {
        const std::string columns = kLayouts[layout].shown;
        for (int overlay : {0, 1}) {
            const std::string bars = overlay != 0 ? "overlay" : "classic";
            for (int boxes : {1000, 5000}) {
                const double goal = boxes == 5000 ? 2.0 : 0;
                const std::string n = std::to_string(boxes);
                for (const auto& run : kRuns) {
                    ratios.push_back(
                        {std::string(run.shown) + ", " + n + " / 60, " + columns + ", " + bars,
                         Run(run.name, layout, boxes, overlay), Run(run.name, layout, 60, overlay),
                         goal, true});
                }
            }
        }
        for (int boxes : {1000, 5000}) {
            ratios.push_back(
                {"paints while the bar fades, " + std::to_string(boxes) + " / 60, " + columns,
                 FadeRun(layout, boxes), FadeRun(layout, 60), boxes == 5000 ? 2.0 : 0, true});
        }
    }
    return ratios;
}

// Message Boxes in rows of kColumns, each linked to the next and every kDownLinkEvery-th to the
// one below it as well, placed and linked as the editor's tools do, saved as a document. No self
// loops: a paint records the kind of link it draws in the registry store whenever the kind
// changes, and each of those synced writes would weigh more than the paint.
void WriteRows(vpx::document::CStatewrightDoc& doc, int boxes) {
    vpx::document::CurrentAppName = "Bench";
    vpx::app::testing::QuietWindow window;
    vpx::editor::DiagramEditor editor(doc, window);
    vpx::editor::EditorState& state = vpx::editor::Editor();
    const auto link = [&](vpx::document::CStatewrightCntrItem* from,
                          vpx::document::CStatewrightCntrItem* to) {
        editor.m_pLinkStartBox = from;
        editor.m_pLinkEndBox = to;
        const vpx::ole::Rect& r = to->m_rect;
        if (editor.CreateArrowLink({(r.left + r.right) / 2, (r.top + r.bottom) / 2}) == nullptr) {
            std::fprintf(stderr, "a link could not be made\n");
            std::exit(1);
        }
    };
    std::vector<vpx::document::CStatewrightCntrItem*> placed;
    for (int i = 0; i < boxes; ++i) {
        const std::int32_t x = 40 + (i % kColumns) * 180;
        const std::int32_t y = 40 + (i / kColumns) * 140;
        state.mouseDownPoint = {x, y};
        state.mouseUpPoint = {x + 100, y + 60};
        vpx::document::CStatewrightCntrItem* box = editor.PlaceMessageBox();
        if (box == nullptr) {
            std::fprintf(stderr, "the controls are not registered\n");
            std::exit(1);
        }
        placed.push_back(box);
    }
    for (int i = 0; i < boxes; ++i) {
        if (i + 1 < boxes) {
            link(placed[static_cast<std::size_t>(i)], placed[static_cast<std::size_t>(i + 1)]);
        }
        if (i % kDownLinkEvery == 0 && i + kColumns < boxes) {
            link(placed[static_cast<std::size_t>(i)],
                 placed[static_cast<std::size_t>(i + kColumns)]);
        }
    }
    editor.ReleaseDiagramModel();
}

void WriteDocument(int layout, int boxes) {
    vpx::document::ResetAppState();
    vpx::editor::ResetEditorState();
    vpx::editor::ClearDiagramNodeList();
    vpx::document::CStatewrightDoc doc;
    if (layout == 0) {
        WriteRows(doc, boxes);
    } else {
        vpx::editor::NullEditorWindow window;
        vpx::bench::BuildMessageAndQueryGrid(doc, boxes, window);
    }
    doc.WriteFile(DocumentPath(layout, boxes));
    std::size_t links = 0;
    for (const auto& item : doc.Items()) {
        links += item->IsLink() ? 1 : 0;
    }
    std::printf("%s: %d boxes, %zu links\n", kLayouts[layout].shown, boxes, links);
}

bool SetUp() {
    g_folder = vpx::bench::RegisterControlsInNewFolder(
        "/tmp/vpx-bench-scroll-XXXXXX", {MESSAGE_BOX_MODULE, LINK_MODULE, QUERY_BOX_MODULE});
    if (g_folder.empty()) {
        return false;
    }
    for (int layout = 0; layout < static_cast<int>(std::size(kLayouts)); ++layout) {
        for (int boxes : kSizes) {
            WriteDocument(layout, boxes);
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
    if (const char* overlay = std::getenv("GTK_OVERLAY_SCROLLING")) {
        std::printf("GTK_OVERLAY_SCROLLING=%s: each bar kind is set on the window all the same\n",
                    overlay);
    }
    int wxArgc = 1;
    char name[] = "bench_scroll";
    char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !SetUp()) {
        return 1;
    }
    Register();
    const int rc = vpx::bench::RunWithRatios(argc, argv, Ratios());
    std::fflush(stdout);
    g_designer.reset();
    wxEntryCleanup();
    std::filesystem::remove_all(g_folder);
    return rc;
}
