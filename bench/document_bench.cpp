// Saving and opening designer documents of 10 to 10,000 boxes with a routed link between each
// pair of neighbours, hosting the real controls, against writing and reading the same compound
// files' streams with libgsf directly. Opening is what the user waits for: the file read and the
// diagram model rebuilt from its items, and then, with an X display (scripts/start-xvfb), the
// first paint of a window of the 1,000-box document. Prints the ratios of the median rates.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gsf/gsf.h>
#include <stdlib.h>
#include <unistd.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "diagram_paint.h"
#include "message_and_query_grid.h"
#include "ratio_reporter.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/ole/control_factory.h"
#include "vpx/ui/testing/wx_session.h"

namespace {

using vpx::document::CStatewrightCntrItem;
using vpx::document::CStatewrightDoc;
using vpx::editor::DiagramEditor;

constexpr int Sizes[] = {10, 100, 1000, 10000};
// A run at this size takes seconds: fewer repetitions of it keep the whole run short.
constexpr int LargeSize = 10000;
constexpr int LargeRepetitions = 3;
// The size whose open is timed up to the first paint of its window.
constexpr int kPaintedSize = 1000;

std::filesystem::path g_folder;  // the registry folder and the files of this run

std::string DocumentPath(int boxes) {
    return (g_folder / ("boxes" + std::to_string(boxes) + ".sdg")).string();
}

// Message Boxes and Query Boxes in turn on a grid, placed and linked as the author does.
void BuildDiagram(CStatewrightDoc& doc, int boxes) {
    vpx::editor::NullEditorWindow window;
    vpx::bench::BuildMessageAndQueryGrid(doc, boxes, window);
}

void SetUp() {
    char folder[] = "/tmp/vpx-bench-document-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_folder = folder;
    ::setenv("VPX_REGISTRY_DIR", folder, 1);
    for (const char* module : {MESSAGE_BOX_MODULE, LINK_MODULE, QUERY_BOX_MODULE}) {
        if (vpx::ole::RegisterServer(module) != vpx::ole::HrOk) {
            std::fprintf(stderr, "cannot register %s\n", module);
            std::exit(1);
        }
    }
    for (int boxes : Sizes) {
        CStatewrightDoc doc;
        BuildDiagram(doc, boxes);
        doc.WriteFile(DocumentPath(boxes));
    }
}

// Registers fn at every size, the large size on its own with fewer repetitions.
void RegisterSizes(const char* name, void (*fn)(benchmark::State&)) {
    benchmark::internal::Benchmark* small = benchmark::RegisterBenchmark(name, fn);
    for (int boxes : Sizes) {
        if (boxes != LargeSize) {
            small->Arg(boxes);
        }
    }
    small->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name, fn)
        ->Arg(LargeSize)
        ->Repetitions(LargeRepetitions)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

// The name Google Benchmark prints for the runs of name at boxes.
std::string RunName(const std::string& name, int boxes) {
    const std::string repeats =
        boxes == LargeSize ? "/repeats:" + std::to_string(LargeRepetitions) : "";
    return name + "/" + std::to_string(boxes) + repeats + "/real_time";
}

// --- the document -------------------------------------------------------------------------

void BM_DocumentSave(benchmark::State& state) {
    CStatewrightDoc doc;
    doc.ReadFile(DocumentPath(static_cast<int>(state.range(0))));
    const std::string path = (g_folder / "saved.sdg").string();
    for (auto _ : state) {
        doc.WriteFile(path);
    }
    state.SetItemsProcessed(state.iterations());
}

// The file read and the diagram model rebuilt from its items, as the designer opens a document.
void BM_DocumentOpen(benchmark::State& state) {
    const std::string path = DocumentPath(static_cast<int>(state.range(0)));
    vpx::editor::NullEditorWindow window;
    for (auto _ : state) {
        auto doc = std::make_unique<CStatewrightDoc>();
        auto editor = std::make_unique<DiagramEditor>(*doc, window);
        doc->ReadFile(path);
        editor->RebuildDiagramModel();
        state.PauseTiming();  // closing the document is not part of opening it
        editor->ReleaseDiagramModel();
        editor.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// The same, up to the end of the first paint of a window of 1,000 x 800 pixels, which shows
// the diagram's top-left corner with every label laid out and every crossing found.
void BM_DocumentOpenAndPaint(benchmark::State& state) {
    const std::string path = DocumentPath(static_cast<int>(state.range(0)));
    vpx::editor::NullEditorWindow window;
    wxBitmap bitmap(1000, 800);
    for (auto _ : state) {
        auto doc = std::make_unique<CStatewrightDoc>();
        auto editor = std::make_unique<DiagramEditor>(*doc, window);
        doc->ReadFile(path);
        editor->RebuildDiagramModel();
        vpx::ole::TextLayoutCache layouts;  // the new window's
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            vpx::app::PaintOptions options;
            options.layouts = &layouts;
            vpx::app::PaintDiagramItems(dc, *doc, *editor, options);
        }
        state.PauseTiming();
        editor->ReleaseDiagramModel();
        editor.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// --- libgsf alone ---------------------------------------------------------------------------

// One storage of a compound file as libgsf reads it: class id, streams and sub-storages.
// Each sub-storage carries its own name: a pair holding a Tree would need Tree complete here.
struct Tree {
    std::string name;
    std::uint8_t clsid[16] = {};
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams;
    std::vector<Tree> storages;
};

void ReadTree(GsfInfile* dir, Tree& tree) {
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(dir), tree.clsid);
    for (int i = 0; i < gsf_infile_num_children(dir); ++i) {
        GsfInput* child = gsf_infile_child_by_index(dir, i);
        const std::string name = gsf_infile_name_by_index(dir, i);
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            tree.storages.emplace_back().name = name;
            ReadTree(GSF_INFILE(child), tree.storages.back());
        } else {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(gsf_input_size(child)));
            if (!bytes.empty()) {
                gsf_input_read(child, bytes.size(), bytes.data());
            }
            tree.streams.emplace_back(name, std::move(bytes));
        }
        g_object_unref(child);
    }
}

Tree ReadFileTree(const std::string& path) {
    GsfInput* input = gsf_input_stdio_new(path.c_str(), nullptr);
    GsfInfile* root = gsf_infile_msole_new(input, nullptr);
    Tree tree;
    ReadTree(root, tree);
    g_object_unref(root);
    g_object_unref(input);
    return tree;
}

void WriteTree(GsfOutfile* dir, const Tree& tree) {
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(dir), tree.clsid);
    for (const auto& [name, bytes] : tree.streams) {
        GsfOutput* child = gsf_outfile_new_child(dir, name.c_str(), FALSE);
        gsf_output_write(child, bytes.size(), bytes.data());
        gsf_output_close(child);
        g_object_unref(child);
    }
    for (const Tree& sub : tree.storages) {
        GsfOutput* child = gsf_outfile_new_child(dir, sub.name.c_str(), TRUE);
        WriteTree(GSF_OUTFILE(child), sub);
        gsf_output_close(child);
        g_object_unref(child);
    }
}

void BM_GsfRead(benchmark::State& state) {
    const std::string path = DocumentPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Tree tree = ReadFileTree(path);
        benchmark::DoNotOptimize(tree.streams.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The same streams written to a temporary file that is flushed to disk and renamed over the old
// one, the folder flushed after, as a save does.
void BM_GsfWrite(benchmark::State& state) {
    const Tree tree = ReadFileTree(DocumentPath(static_cast<int>(state.range(0))));
    const std::string path = (g_folder / "raw.sdg").string();
    const std::string temp = path + ".tmp";
    for (auto _ : state) {
        std::FILE* file = std::fopen(temp.c_str(), "wb");
        GsfOutput* output = gsf_output_stdio_new_FILE(temp.c_str(), file, TRUE);
        GsfOutfile* root = gsf_outfile_msole_new(output);
        WriteTree(root, tree);
        // Closing the compound file closes the file it writes to as well.
        gsf_output_close(GSF_OUTPUT(root));
        g_object_unref(root);
        g_object_unref(output);
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        std::filesystem::rename(temp, path);
        const int folder = ::open(g_folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    gsf_init();
    std::unique_ptr<vpx::ui::testing::WxSession> wx;
    if (std::getenv("DISPLAY") != nullptr) {
        wx = std::make_unique<vpx::ui::testing::WxSession>();
    }
    SetUp();
    RegisterSizes("BM_DocumentSave", BM_DocumentSave);
    RegisterSizes("BM_DocumentOpen", BM_DocumentOpen);
    RegisterSizes("BM_GsfRead", BM_GsfRead);
    RegisterSizes("BM_GsfWrite", BM_GsfWrite);
    if (wx != nullptr && wx->started()) {
        benchmark::RegisterBenchmark("BM_DocumentOpenAndPaint", BM_DocumentOpenAndPaint)
            ->Arg(kPaintedSize)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr,
                     "the open up to the first paint needs an X display "
                     "(scripts/start-xvfb)\n");
    }
    std::vector<vpx::bench::Ratio> ratios;
    ratios.push_back({"document open up to its first paint / raw libgsf read, " +
                          std::to_string(kPaintedSize) + " boxes",
                      RunName("BM_DocumentOpenAndPaint", kPaintedSize),
                      RunName("BM_GsfRead", kPaintedSize), 3.0, true});
    for (int boxes : Sizes) {
        const std::string n = std::to_string(boxes);
        ratios.push_back({"document open / raw libgsf read, " + n + " boxes",
                          RunName("BM_DocumentOpen", boxes), RunName("BM_GsfRead", boxes),
                          boxes >= 1000 ? 3.0 : 0, true});
        ratios.push_back({"document save / raw libgsf write, " + n + " boxes",
                          RunName("BM_DocumentSave", boxes), RunName("BM_GsfWrite", boxes), 0,
                          true});
    }
    const int rc = vpx::bench::RunWithRatios(argc, argv, ratios);
    std::filesystem::remove_all(g_folder);
    gsf_shutdown();
    return rc;
}
