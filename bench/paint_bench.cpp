// The view's paint of a diagram of 1,000 Message Boxes and 1,000 links with the real controls.
// Needs an X display (scripts/start-xvfb). Prints, as ratios of median times:
// - the repaint of a window-sized view (1,000 x 800 pixels) in the middle of the diagram against
//   the same view of a document that holds only the items that the view shows;
// - a paint of the whole diagram against a plain wx drawing of the same rectangles, link
//   polylines, arrow heads and one measured-and-drawn text per label;
// - that paint against the same paint with the "ArrowType" records left out;
// and whether the repaints of the unchanged diagram wrote to the registry store.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls_folder.h"
#include "diagram_paint.h"
#include "drawn_diagram.h"
#include "ratio_reporter.h"
#include "vpx/links/link_drawing.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/ui/testing/wx_session.h"

namespace {

using vpx::app::testing::DrawnDiagram;

constexpr int kBoxes = 1000;
// The window, and where its top-left corner lies in the diagram (in whole scroll lines): the
// diagram spans about 7,200 x 3,500 pixels.
constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 800;
constexpr int kViewLeft = 3100;
constexpr int kViewTop = 1350;
// The whole diagram's bitmap, and the room left around it.
constexpr int kWholeWidth = 7300;
constexpr int kWholeHeight = 3600;

std::filesystem::path g_folder;  // the registry folder of this run
std::unique_ptr<DrawnDiagram> g_diagram;
std::unique_ptr<DrawnDiagram> g_viewItems;  // the view's items alone

// Scrolls a diagram as the view's scroll bars do, so that the view shows its middle.
void ScrollToTheMiddle(DrawnDiagram& diagram) {
    using vpx::editor::ScrollAxis;
    using vpx::editor::ScrollCode;
    const int units = vpx::editor::ScrollLine / vpx::editor::PixelsPerLine;
    diagram.editor().OnScroll(ScrollAxis::Horizontal, ScrollCode::ThumbTrack, kViewLeft * units);
    diagram.editor().OnScroll(ScrollAxis::Vertical, ScrollCode::ThumbTrack, kViewTop * units);
}

wxBitmap& ViewBitmap() {
    static wxBitmap bitmap(kViewWidth, kViewHeight);
    return bitmap;
}

wxBitmap& WholeBitmap() {
    static wxBitmap bitmap(kWholeWidth, kWholeHeight);
    return bitmap;
}

void PaintView(DrawnDiagram& diagram, vpx::ole::TextLayoutCache& layouts) {
    wxMemoryDC dc(ViewBitmap());
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    vpx::app::PaintOptions options;
    options.layouts = &layouts;
    vpx::app::PaintDiagramItems(dc, diagram.doc(), diagram.editor(), options);
}

// The whole scrolled diagram in one bitmap: its origin where the diagram's starts.
void PrepareWhole(wxMemoryDC& dc) {
    dc.SetDeviceOrigin(kViewLeft, kViewTop);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
}

void PaintWhole(vpx::app::ArrowTypeRecord record, vpx::ole::TextLayoutCache& layouts) {
    wxMemoryDC dc(WholeBitmap());
    PrepareWhole(dc);
    vpx::app::PaintOptions options;
    options.layouts = &layouts;
    options.record = record;
    vpx::app::PaintDiagramItems(dc, g_diagram->doc(), g_diagram->editor(), options);
}

// The same boxes, link paths, arrow heads and labels drawn straight with wx.
void DrawWholePlainly() {
    wxMemoryDC dc(WholeBitmap());
    PrepareWhole(dc);
    const wxBrush fill(wxColour(0xDC, 0xF0, 0xFF));
    const wxBrush head(wxColour(128, 0, 0));
    std::vector<wxPoint> points;
    for (const auto& item : g_diagram->doc().Items()) {
        const vpx::ole::Rect& r = item->m_rect;
        if (item->IsBox()) {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(fill);
            dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
            const wxString label = wxString::FromUTF8(item->m_strLabel + ":");
            benchmark::DoNotOptimize(dc.GetTextExtent(label));
            dc.DrawText(label, r.left + 5, r.top + 5);
            continue;
        }
        const auto& segments = item->m_pSegmentList->Segments();
        if (segments.empty()) {
            continue;
        }
        points.clear();
        points.emplace_back(segments.front()->x1, segments.front()->y1);
        for (const auto& s : segments) {
            points.emplace_back(s->x2, s->y2);
        }
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLines(static_cast<int>(points.size()), points.data());
        const vpx::LinkSegment& last = *segments.back();
        const auto corners = vpx::links::ArrowHeadCorners(last.First(), last.Second());
        const wxPoint triangle[] = {
            {last.x2, last.y2}, {corners[0].x, corners[0].y}, {corners[1].x, corners[1].y}};
        dc.SetBrush(head);
        dc.DrawPolygon(3, triangle);
    }
}

// Repaints of a window of diagram, after a first paint that lays out the window's labels.
void RepaintView(benchmark::State& state, DrawnDiagram& diagram) {
    vpx::ole::TextLayoutCache layouts;
    PaintView(diagram, layouts);
    for (auto _ : state) {
        PaintView(diagram, layouts);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ViewRepaint(benchmark::State& state) {
    RepaintView(state, *g_diagram);
}
BENCHMARK(BM_ViewRepaint)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ViewRepaintOfItsItemsAlone(benchmark::State& state) {
    RepaintView(state, *g_viewItems);
}
BENCHMARK(BM_ViewRepaintOfItsItemsAlone)->UseRealTime()->Unit(benchmark::kMillisecond);

// Repaints of the whole diagram, after a first paint that lays out its labels.
void RepaintWhole(benchmark::State& state, vpx::app::ArrowTypeRecord record) {
    vpx::ole::TextLayoutCache layouts;
    PaintWhole(record, layouts);
    for (auto _ : state) {
        PaintWhole(record, layouts);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WholePaint(benchmark::State& state) {
    RepaintWhole(state, vpx::app::ArrowTypeRecord::Write);
}
BENCHMARK(BM_WholePaint)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WholePaintWithoutArrowType(benchmark::State& state) {
    RepaintWhole(state, vpx::app::ArrowTypeRecord::LeaveOut);
}
BENCHMARK(BM_WholePaintWithoutArrowType)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainWholeDrawing(benchmark::State& state) {
    for (auto _ : state) {
        DrawWholePlainly();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainWholeDrawing)->UseRealTime()->Unit(benchmark::kMillisecond);

// The boxes and links of the scrolled diagram whose ink meets the view, with the boxes of those
// links: what a document of the view's items alone holds.
vpx::app::testing::DiagramPart ViewPart(const DrawnDiagram& diagram) {
    const vpx::LinkRect view{0, 0, kViewWidth, kViewHeight};
    const auto shows = [&](const vpx::document::CStatewrightCntrItem* item) {
        return item != nullptr &&
               !vpx::IsRectEmpty(vpx::IntersectRect(vpx::app::PaintedExtent(*item), view));
    };
    vpx::app::testing::DiagramPart part;
    part.boxes.assign(kBoxes, false);
    part.links.assign(kBoxes, false);
    for (int i = 0; i < kBoxes; ++i) {
        part.boxes[static_cast<std::size_t>(i)] =
            part.boxes[static_cast<std::size_t>(i)] || shows(diagram.box(i));
        if (shows(diagram.link(i))) {
            part.links[static_cast<std::size_t>(i)] = true;
            part.boxes[static_cast<std::size_t>(i)] = true;
            part.boxes[static_cast<std::size_t>((i + 1) % kBoxes)] = true;
        }
    }
    return part;
}

bool SetUp() {
    g_folder = vpx::bench::RegisterControlsInNewFolder("/tmp/vpx-bench-paint-XXXXXX",
                                                       {MESSAGE_BOX_MODULE, LINK_MODULE});
    if (g_folder.empty()) {
        return false;
    }
    g_diagram = std::make_unique<DrawnDiagram>(kBoxes);
    if (g_diagram->links() != kBoxes) {
        std::fprintf(stderr, "the diagram has %d links\n", g_diagram->links());
        return false;
    }
    ScrollToTheMiddle(*g_diagram);
    vpx::ole::TextLayoutCache layouts;
    PaintView(*g_diagram, layouts);  // the crossings as the view shows them
    const vpx::app::testing::DiagramPart part = ViewPart(*g_diagram);
    g_viewItems = std::make_unique<DrawnDiagram>(kBoxes, 0, part);
    ScrollToTheMiddle(*g_viewItems);
    std::printf("the view shows %zu of the diagram's %zu items\n",
                g_viewItems->doc().Items().size(), g_diagram->doc().Items().size());
    for (wxBitmap* bitmap : {&ViewBitmap(), &WholeBitmap()}) {
        wxMemoryDC dc(*bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    // The first paint of the whole diagram records the link kind.
    PaintWhole(vpx::app::ArrowTypeRecord::Write, layouts);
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
        {{"view repaint / the view's items alone (time)", "BM_ViewRepaint/real_time",
          "BM_ViewRepaintOfItsItemsAlone/real_time", 1.5, true},
         {"whole paint / plain wx drawing of the same (time)", "BM_WholePaint/real_time",
          "BM_PlainWholeDrawing/real_time", 2.0, true},
         {"whole paint / paint without the ArrowType records (time)", "BM_WholePaint/real_time",
          "BM_WholePaintWithoutArrowType/real_time", 1.5, true}});
    const std::uint32_t writes = vpx::registry::testing::ChangeCounter(hive) - before;
    std::printf("%-58s %8u      ==0 %s\n", "registry store writes by the repaints", writes,
                writes == 0 ? "met" : "MISSED");
    g_viewItems.reset();
    g_diagram.reset();
    std::filesystem::remove_all(g_folder);
    return rc;
}
