// Halvern's reads and writes through its C++ members against raw SQLite on a file of the same
// kind, done as cheaply as SQLite allows: point reads with a statement prepared once on a
// connection kept open, and writes on one open connection. Reads also from 8 processes and from
// 8 threads at once against as many raw readers. Prints the ratios of the median rates.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Halvern.h"
#include "ratio_reporter.h"

namespace {

constexpr int kValues = 200;               // values under the section the readers use
constexpr int kReadsPerReader = 20000;     // per process or thread of the many-reader benchmarks
constexpr int kReaders = 8;
constexpr const char* kSection = "Bench";  // under Software\Varuno Plexim

std::string g_folder;  // the registry folder of this run
std::vector<std::string> g_names;

char* s(const char* text) {
    return const_cast<char*>(text);
}

std::string RawFile() {
    return g_folder + "/raw.sqlite";
}

CHalvern MakeHalvern() {
    CHalvern h;
    h.SetRegistryKey(s("Varuno Plexim"));
    return h;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The raw file: the registry store's value table with the same rows, written in one go.
void MakeRawFile() {
    sqlite3* db = nullptr;
    Check(sqlite3_open(RawFile().c_str(), &db), db, "open");
    Check(sqlite3_exec(db,
                       "CREATE TABLE reg_values(key TEXT NOT NULL, folded TEXT NOT NULL,"
                       " stored TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
                       " PRIMARY KEY(key, folded)); BEGIN",
                       nullptr, nullptr, nullptr),
          db, "schema");
    for (const std::string& name : g_names) {
        const std::string sql =
            "INSERT INTO reg_values VALUES('software\\varuno plexim\\bench', '" + name + "', '" +
            name + "', 1, CAST('value of " + name + "' AS BLOB))";
        Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, "insert");
    }
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

void SetUpStore() {
    char folder[] = "/tmp/vpx-bench-registry-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_folder = folder;
    ::setenv("VPX_REGISTRY_DIR", folder, 1);
    CHalvern h = MakeHalvern();
    for (int i = 0; i < kValues; ++i) {
        g_names.push_back("v" + std::to_string(i));
        const std::string value = "value of " + g_names.back();
        h.WriteLocalMachineStringValue(s(kSection), g_names.back().data(),
                                       const_cast<char*>(value.c_str()));
    }
    MakeRawFile();
}

void BM_HalvernRead(benchmark::State& state) {
    CHalvern h = MakeHalvern();
    std::size_t i = 0;
    for (auto _ : state) {
        char* v = h.GetLocalMachineStringValue(s(kSection), g_names[i++ % kValues].data(),
                                               s("default"), 0);
        benchmark::DoNotOptimize(v);
        std::free(v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HalvernRead)->UseRealTime();

// The fastest raw read there is, as Halvern's caching of its statements allows: a connection
// kept open and the statement prepared once, bound, stepped and reset for each read.
class RawReader {
  public:
    RawReader() {
        Check(sqlite3_open_v2(RawFile().c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), db_,
              "open");
        Check(sqlite3_prepare_v2(db_,
                                 "SELECT type, data FROM reg_values WHERE key = ? AND folded = ?",
                                 -1, &q_, nullptr),
              db_, "prepare");
    }
    ~RawReader() {
        sqlite3_finalize(q_);
        sqlite3_close(db_);
    }
    RawReader(const RawReader&) = delete;
    RawReader& operator=(const RawReader&) = delete;

    void Read(const std::string& name) {
        sqlite3_bind_text(q_, 1, "software\\varuno plexim\\bench", -1, SQLITE_STATIC);
        sqlite3_bind_text(q_, 2, name.c_str(), -1, SQLITE_STATIC);
        Check(sqlite3_step(q_), db_, "read");
        benchmark::DoNotOptimize(sqlite3_column_blob(q_, 1));
        sqlite3_reset(q_);
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* q_ = nullptr;
};

void BM_RawReadPreparedOnce(benchmark::State& state) {
    RawReader reader;
    std::size_t i = 0;
    for (auto _ : state) {
        reader.Read(g_names[i++ % kValues]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawReadPreparedOnce)->UseRealTime();

void BM_HalvernWrite(benchmark::State& state) {
    CHalvern h = MakeHalvern();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string value = "written " + std::to_string(i);
        h.WriteLocalMachineStringValue(s(kSection), g_names[i++ % kValues].data(),
                                       const_cast<char*>(value.c_str()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HalvernWrite)->UseRealTime();

// A raw write on one connection kept open, the statement prepared once: one synced commit each,
// as every write of the store is.
void BM_RawWriteOneConnection(benchmark::State& state) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(RawFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    sqlite3_busy_timeout(db, 30000);
    sqlite3_stmt* q = nullptr;
    Check(sqlite3_prepare_v2(db,
                             "INSERT OR REPLACE INTO reg_values VALUES("
                             "'software\\varuno plexim\\bench', ?1, ?1, 1, ?2)",
                             -1, &q, nullptr),
          db, "prepare");
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string value = "written " + std::to_string(i);
        sqlite3_bind_text(q, 1, g_names[i++ % kValues].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_blob(q, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        Check(sqlite3_step(q), db, "write");
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawWriteOneConnection)->UseRealTime();

// One reader's work, process or thread: kReadsPerReader values, starting at its own offset.
// Halvern's readers share one instance, as the server's threads do.
void HalvernReads(CHalvern& h, int offset) {
    for (int i = 0; i < kReadsPerReader; ++i) {
        std::free(h.GetLocalMachineStringValue(s(kSection), g_names[(i + offset) % kValues].data(),
                                               s("default"), 0));
    }
}

void RawReads(int offset) {
    RawReader reader;
    for (int i = 0; i < kReadsPerReader; ++i) {
        reader.Read(g_names[(i + offset) % kValues]);
    }
}

// range(0) processes each run their reads at once; the rate counts the reads of all of them.
void ReaderProcesses(benchmark::State& state, bool halvern) {
    const int processes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (halvern) {
                    CHalvern h = MakeHalvern();
                    HalvernReads(h, p);
                } else {
                    RawReads(p);
                }
                ::_exit(0);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                state.SkipWithError("a reader process failed");
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * processes * kReadsPerReader);
}

void BM_HalvernReaderProcesses(benchmark::State& state) {
    ReaderProcesses(state, true);
}
BENCHMARK(BM_HalvernReaderProcesses)
    ->Arg(1)
    ->Arg(kReaders)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RawReaderProcesses(benchmark::State& state) {
    ReaderProcesses(state, false);
}
BENCHMARK(BM_RawReaderProcesses)
    ->Arg(1)
    ->Arg(kReaders)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// kReaders threads of this process read at once: Halvern's through one instance, each with the
// store's connection of its thread; the raw ones each with a connection of its own.
void ReaderThreads(benchmark::State& state, bool halvern) {
    CHalvern h = MakeHalvern();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kReaders; ++t) {
            threads.emplace_back([&h, halvern, t] {
                if (halvern) {
                    HalvernReads(h, t);
                } else {
                    RawReads(t);
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    state.SetItemsProcessed(state.iterations() * kReaders * kReadsPerReader);
}

void BM_HalvernReaderThreads(benchmark::State& state) {
    ReaderThreads(state, true);
}
BENCHMARK(BM_HalvernReaderThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RawReaderThreads(benchmark::State& state) {
    ReaderThreads(state, false);
}
BENCHMARK(BM_RawReaderThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SetUpStore();
    const int rc = vpx::bench::RunWithRatios(
        argc, argv,
        {{"Halvern read / raw read prepared once", "BM_HalvernRead/real_time",
          "BM_RawReadPreparedOnce/real_time", 0.5},
         {"8 Halvern reader processes / 8 raw", "BM_HalvernReaderProcesses/8/real_time",
          "BM_RawReaderProcesses/8/real_time", 0.5},
         {"8 Halvern reader threads / 8 raw", "BM_HalvernReaderThreads/real_time",
          "BM_RawReaderThreads/real_time", 0.5},
         {"Halvern write / raw write on one connection", "BM_HalvernWrite/real_time",
          "BM_RawWriteOneConnection/real_time", 0.8},
         {"8 Halvern reader processes / 1 (scaling)", "BM_HalvernReaderProcesses/8/real_time",
          "BM_HalvernReaderProcesses/1/real_time", 0},
         {"8 raw reader processes / 1 (the machine's own scaling)",
          "BM_RawReaderProcesses/8/real_time", "BM_RawReaderProcesses/1/real_time", 0}});
    std::filesystem::remove_all(g_folder);
    return rc;
}
