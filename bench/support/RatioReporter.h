#pragma once
// Every suite measures itself against a peer in the same run, and its targets are ratios. This
// reporter keeps the time per iteration of each benchmark (the median when runs are repeated with
// --benchmark_repetitions) so that a suite can print its ratio lines once all runs are done.
#include "engine/core/UsableCpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace BenchSupport {

// One 60 Hz frame, the budget that per-frame costs are set against.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

enum class Clock { Cpu, Real };

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that piped output (a log, bench/README.md) stays plain text.
    explicit RatioReporter(Clock clock)
        : ConsoleReporter(::isatty(STDOUT_FILENO) == 1 ? OO_ColorTabular : OO_Tabular), clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            const double time = clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                times_[name] = time;
                counters_[name] = run.counters;
                medians_.insert(name);
            } else {
                auto [best, first] = best_.try_emplace(name, time, 0);
                best->second.first = std::min(best->second.first, time);
                ++best->second.second;
                if (!medians_.count(name)) {
                    times_[name] = time;
                    counters_[name] = run.counters;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration in the benchmark's own unit, by run name ("BM_X/8", "BM_Y/real_time").
    std::optional<double> Time(const std::string& name) const {
        const auto it = times_.find(name);
        if (it == times_.end()) return std::nullopt;
        return it->second;
    }
    const std::map<std::string, double>& Times() const { return times_; }

    // Prints "ratio NAME / PEER = R (NOTE)", the note being the target ("target <= 1.0") or what
    // the ratio shows; nothing when either did not run (a filter). When both were repeated, the
    // ratio of their fastest repetitions follows ("best B"): on a shared machine a repetition is
    // only ever slowed by what else runs, so the fastest one is the code's own time.
    void Ratio(const std::string& name, const std::string& peer, const char* note = nullptr) const {
        const auto a = Time(name), b = Time(peer);
        if (!a || !b || *b <= 0) return;
        std::printf("ratio %s / %s = %.2f", name.c_str(), peer.c_str(), *a / *b);
        const auto fastA = best_.find(name), fastB = best_.find(peer);
        if (fastA != best_.end() && fastB != best_.end() && fastA->second.second > 1 &&
            fastB->second.second > 1 && fastB->second.first > 0)
            std::printf(", best %.2f", fastA->second.first / fastB->second.first);
        if (note) std::printf(" (%s)", note);
        std::printf("\n");
    }

    // Prints "ratio NAME COUNTER = R (NOTE)" for a benchmark that measures a ratio itself (two
    // sides timed in turns within one loop) and keeps it in a counter; the median when repeated.
    void CounterRatio(const std::string& name, const std::string& counter, const char* note = nullptr) const {
        const auto run = counters_.find(name);
        if (run == counters_.end()) return;
        const auto value = run->second.find(counter);
        if (value == run->second.end()) return;
        std::printf("ratio %s %s = %.2f", name.c_str(), counter.c_str(), static_cast<double>(value->second));
        if (note) std::printf(" (%s)", note);
        std::printf("\n");
    }

private:
    Clock clock_;
    std::map<std::string, double> times_;
    std::map<std::string, benchmark::UserCounters> counters_;
    std::set<std::string> medians_;
    std::map<std::string, std::pair<double, int>> best_; // the fastest repetition, and how many ran
};

// The main() of every suite: runs the benchmarks selected on the command line, then `report`
// prints the suite's ratio lines from what the reporter kept.
inline int RunWithRatios(int argc, char** argv, Clock clock,
                         const std::function<void(const RatioReporter&)>& report) {
    benchmark::Initialize(&argc, argv);
    // The library's "Run on (N X ...)" counts the machine's CPUs; what a threaded figure had is
    // the CPUs this process may use (`taskset` narrows them), which the thread pool is sized to.
    benchmark::AddCustomContext("usable_cpus", std::to_string(Engine::UsableCpuCount()));
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    report(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
