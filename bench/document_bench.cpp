// Saving and opening designer documents of 10, 100 and 1,000 boxes with a link between each
// pair of neighbours, hosting the real controls, against writing and reading the same compound
// files' streams with libgsf directly. Prints the ratios of the median rates.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gsf/gsf.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/ole/control_factory.h"

namespace {

using vpx::document::CStatewrightCntrItem;
using vpx::document::CStatewrightDoc;

std::filesystem::path g_folder;  // the registry folder and the files of this run

std::string DocumentPath(int boxes) {
    return (g_folder / ("boxes" + std::to_string(boxes) + ".sdg")).string();
}

// Message Boxes and Query Boxes in turn on a grid, each linked to the one before.
void BuildDiagram(CStatewrightDoc& doc, int boxes) {
    vpx::document::CurrentAppName = "Bench";
    CStatewrightCntrItem* previous = nullptr;
    for (int i = 0; i < boxes; ++i) {
        CStatewrightCntrItem* box =
            i % 2 == 0 ? doc.CreateMessageBoxItem() : doc.CreateQueryBoxItem();
        if (box == nullptr) {
            std::fprintf(stderr, "the controls are not registered\n");
            std::exit(1);
        }
        const std::int32_t x = (i % 40) * 180;
        const std::int32_t y = (i / 40) * 140;
        box->m_rect = {x, y, x + 100, y + 60};
        if (previous != nullptr) {
            CStatewrightCntrItem* link = doc.CreateLinkItem();
            link->m_rect = {previous->m_rect.right, y + 30, x, y + 31};
            link->m_pStartBox = previous;
            link->m_pEndBox = box;
        }
        previous = box;
    }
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
    for (int boxes : {10, 100, 1000}) {
        CStatewrightDoc doc;
        BuildDiagram(doc, boxes);
        doc.WriteFile(DocumentPath(boxes));
    }
}

// --- the document -------------------------------------------------------------------------

void BM_DocumentSave(benchmark::State& state) {
    CStatewrightDoc doc;
    BuildDiagram(doc, static_cast<int>(state.range(0)));
    const std::string path = (g_folder / "saved.sdg").string();
    for (auto _ : state) {
        doc.WriteFile(path);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DocumentSave)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_DocumentOpen(benchmark::State& state) {
    const std::string path = DocumentPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CStatewrightDoc>();
        doc->ReadFile(path);
        state.PauseTiming();  // closing the document is not part of opening it
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DocumentOpen)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_GsfRead)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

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
        gsf_output_close(GSF_OUTPUT(root));
        g_object_unref(root);
        gsf_output_close(output);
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
BENCHMARK(BM_GsfWrite)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gsf_init();
    SetUp();
    std::vector<vpx::bench::Ratio> ratios;
    for (const char* boxes : {"10", "100", "1000"}) {
        const std::string n = boxes;
        ratios.push_back({"document open / raw libgsf read, " + n + " boxes",
                          "BM_DocumentOpen/" + n + "/real_time", "BM_GsfRead/" + n + "/real_time",
                          n == "1000" ? 3.0 : 0, true});
        ratios.push_back({"document save / raw libgsf write, " + n + " boxes",
                          "BM_DocumentSave/" + n + "/real_time", "BM_GsfWrite/" + n + "/real_time",
                          0, true});
    }
    const int rc = vpx::bench::RunWithRatios(argc, argv, ratios);
    std::filesystem::remove_all(g_folder);
    gsf_shutdown();
    return rc;
}
