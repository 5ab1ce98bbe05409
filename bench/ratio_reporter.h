// Runs the benchmarks and then prints, for each pair of a measured path and its baseline, the
// ratio of their median rates (items per second) in this run and whether it meets its goal, and
// for each path with a goal on its own time, its median time of one run and whether that meets
// the goal.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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
            // Medians when the benchmark repeats, otherwise its one run. A run that times each
            // iteration itself gives the median iteration's time.
            auto own = run.counters.find(IterationMedianCounter);
            const double seconds =
                own != run.counters.end()
                    ? own->second.value
                    : run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.str()] = rate->second.value;
                seconds_[run.run_name.str()] = seconds;
                registered_[run.run_name.function_name] = seconds;
            } else if (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.str())) {
                medians_[run.run_name.str()] = rate->second.value;
                seconds_[run.run_name.str()] = seconds;
                registered_[run.run_name.function_name] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints each ratio; false when one misses its goal or could not be measured.
    bool PrintRatios(const std::vector<Ratio>& ratios) const {
        bool met = true;
        std::printf("\n%-58s %14s %s\n", "ratio (median rates)", "measured", "goal");
        for (const Ratio& r : ratios) {
            auto m = medians_.find(r.measured);
            auto b = medians_.find(r.baseline);
            if (m == medians_.end() || b == medians_.end() || b->second <= 0) {
                // A goal that could not be measured in this run is not met.
                std::printf("%-58s %14s%s\n", r.what.c_str(), "not run",
                            r.goal > 0 ? " MISSED" : "");
                met = met && r.goal <= 0;
                continue;
            }
            const double ratio = m->second / b->second;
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
            auto t = seconds_.find(g.measured);
            if (t == seconds_.end()) {
                std::printf("%-58s %14s MISSED\n", g.what.c_str(), "not run");
                met = false;
                continue;
            }
            const double ms = t->second * 1e3;
            const bool ok = ms <= g.mostMs;
            met = met && ok;
            std::printf("%-58s %11.2f ms <=%.2f ms %s\n", g.what.c_str(), ms, g.mostMs,
                        ok ? "met" : "MISSED");
        }
        return met;
    }

    // The median time of one iteration of each benchmark that ran, by the name it was
    // registered under (for benchmarks registered each under a name of its own, without
    // arguments), in seconds.
    const std::map<std::string, double>& SecondsByRegisteredName() const { return registered_; }

  private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> seconds_;     // real time of one iteration
    std::map<std::string, double> registered_;  // the same by the registered name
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
