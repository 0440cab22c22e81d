#pragma once
// Counts the heap allocations of the whole process: AllocationMeter.cpp replaces every form of
// the global operator new and delete (plain, array, nothrow, aligned, sized). Only suites that
// link the counter get the replacement; the others keep the library's operators. Allocations
// made with malloc by C libraries are not seen.
#include <cstdint>

namespace benchmark {
class State;
}

namespace BenchSupport {

struct AllocationTally {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

// Everything allocated through operator new since the process started, on every thread.
AllocationTally AllocationsSoFar();

// Called for every allocation while armed, so that a debugger can stop on the ones in a measured
// loop: `gdb --args build/default/bench/MenuFrameBench ...`, then `break
// BenchSupport::AllocationWhileArmed` and `bt` at each stop.
void AllocationWhileArmed(std::uint64_t bytes);

// Counts what a benchmark's loop allocates, between construction and Report.
class AllocationMeter {
public:
    AllocationMeter();
    ~AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // Adds "allocs_per_iter" and "bytes_per_iter" to the benchmark's counters, averaged over its
    // iterations, and stops counting for the debugger.
    void Report(benchmark::State& state);

private:
    AllocationTally start_;
    bool armed_ = true;
};

} // namespace BenchSupport
