// Runs the benchmarks and then prints, for each pair of a measured path and its baseline, the
// ratio of their median rates (items per second) in this run and whether it meets its goal, and
// for each path with a goal on its own time, its median time of one run and whether that meets
// the goal.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vpx::bench {

// A run's counter of the median time of its iterations, in seconds, when it times them itself.
inline constexpr const char* IterationMedianCounter = "iteration_median_s";

struct Ratio {
    std::string what;      // printed name of the comparison
    std::string measured;  // benchmark names, as Google Benchmark prints them
    std::string baseline;
    double goal;  // measured rate / baseline rate at least (0: no goal, only shown)
    // Shown as the measured path's time in multiples of the baseline's (baseline rate /
    // measured rate); the goal is then the largest multiple allowed.
    bool asTime = false;
};

// A goal on the time that one iteration of a measured path takes (its median real time).
struct TimeGoal {
    std::string what;
    std::string measured;  // benchmark name, as Google Benchmark prints it
    double mostMs;         // at most this many milliseconds
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto rate = run.counters.find("items_per_second");
            // A run that failed measured nothing: its goal shows as not run.
            if (rate == run.counters.end() || run.error_occurred) {
                continue;
            }
            // The median when the benchmark repeats, otherwise its one run. A run that times
            // each iteration itself gives the median iteration's time.
            const bool figure =
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") ||
                (run.run_type == Run::RT_Iteration && run.repetitions <= 1);
            if (!figure) {
                continue;
            }
            auto own = run.counters.find(IterationMedianCounter);
            const double seconds =
                own != run.counters.end()
                    ? own->second.value
                    : run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A benchmark registered more than once, in rounds, has a figure for each round.
            Figures& f = figures_[run.run_name.str()];
            f.rates.push_back(rate->second.value);
            f.seconds.push_back(seconds);
            f.registered = run.run_name.function_name;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints each ratio; false when one misses its goal or could not be measured.
    bool PrintRatios(const std::vector<Ratio>& ratios) const {
        bool met = true;
        std::printf("\n%-58s %14s %s\n", "ratio (median rates)", "measured", "goal");
        for (const Ratio& r : ratios) {
            const std::optional<double> m = MedianRate(r.measured);
            const std::optional<double> b = MedianRate(r.baseline);
            if (!m || !b || *b <= 0) {
                // A goal that could not be measured in this run is not met.
                std::printf("%-58s %14s%s\n", r.what.c_str(), "not run",
                            r.goal > 0 ? " MISSED" : "");
                met = met && r.goal <= 0;
                continue;
            }
            const double ratio = *m / *b;
            const double shown = r.asTime ? 1 / ratio : ratio;
            const bool ok = r.goal <= 0 || (r.asTime ? shown <= r.goal : shown >= r.goal);
            met = met && ok;
            const char* unit = r.asTime ? "x time" : "x";
            if (r.goal > 0) {
                std::printf("%-58s %8.2f%-6s %s%.2f%s %s\n", r.what.c_str(), shown, unit,
                            r.asTime ? "<=" : ">=", r.goal, unit, ok ? "met" : "MISSED");
            } else {
                std::printf("%-58s %8.2f%-6s\n", r.what.c_str(), shown, unit);
            }
        }
        return met;
    }

    // Prints each time goal; false when one misses its goal or could not be measured.
    bool PrintTimeGoals(const std::vector<TimeGoal>& goals) const {
        bool met = true;
        if (!goals.empty()) {
            std::printf("\n%-58s %14s %s\n", "time of one run (median)", "measured", "goal");
        }
        for (const TimeGoal& g : goals) {
            auto t = figures_.find(g.measured);
            if (t == figures_.end()) {
                std::printf("%-58s %14s MISSED\n", g.what.c_str(), "not run");
                met = false;
                continue;
            }
            const double ms = Median(t->second.seconds) * 1e3;
            const bool ok = ms <= g.mostMs;
            met = met && ok;
            std::printf("%-58s %11.2f ms <=%.2f ms %s\n", g.what.c_str(), ms, g.mostMs,
                        ok ? "met" : "MISSED");
        }
        return met;
    }

    // The median time of one iteration of each benchmark that ran, by the name it was
    // registered under (for benchmarks registered each under a name of its own, without
    // arguments), in seconds; the median over its rounds when it was registered in rounds.
    std::map<std::string, double> SecondsByRegisteredName() const {
        std::map<std::string, double> seconds;
        for (const auto& [name, f] : figures_) {
            seconds[f.registered] = Median(f.seconds);
        }
        return seconds;
    }

  private:
    struct Figures {
        std::vector<double> rates;    // items per second
        std::vector<double> seconds;  // real time of one iteration
        std::string registered;       // the name registered
    };

    // Of an even count, the mean of the two middle values.
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t half = values.size() / 2;
        return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
    }

    std::optional<double> MedianRate(const std::string& name) const {
        auto f = figures_.find(name);
        return f != figures_.end() ? std::optional<double>(Median(f->second.rates)) : std::nullopt;
    }

    std::map<std::string, Figures> figures_;  // by the name printed
};

// Runs the benchmarks (those the command line picks) into reporter, the command line's
// arguments after `defaults`, so that it may say otherwise. False when an argument is not
// known.
inline bool RunBenchmarks(int argc, char** argv, const std::vector<std::string>& defaults,
                          RatioReporter& reporter) {
    std::vector<std::string> own(defaults);
    std::vector<char*> args{argv[0]};
    for (std::string& arg : own) {
        args.push_back(arg.data());
    }
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// Runs the benchmarks with seven repetitions, interleaved at random so that a passing load on
// the machine or its disk falls on measured paths and baselines alike (the command line may say
// otherwise), then prints the ratios and the time goals. Returns the program's exit code.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                         const std::vector<TimeGoal>& timeGoals = {}) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=7";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool repeats = false;
    for (int i = 1; i < argc; ++i) {
        repeats = repeats || std::string(argv[i]).starts_with("--benchmark_repetitions");
    }
    if (!repeats) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatios(ratios);
    reporter.PrintTimeGoals(timeGoals);
    return 0;
}

}  // namespace vpx::bench
