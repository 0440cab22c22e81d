/*
 * Counts heap allocations for the benchmarks by replacing the global operators new and delete.
 * Each new goes through one allocating routine, which adds to process-wide totals before it asks
 * for memory. A meter takes a snapshot of the totals when it is made, and its report turns the
 * growth since then into per-iteration counters. Allocations on every thread count, also those of
 * the benchmark library between the two readings.
 */
#include "bench/support/AllocationMeter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {

namespace {

// Constant-initialised, so allocations made by other files' static constructors are counted
// properly.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> allocatedBytes{0};
std::atomic<bool> armed{false};

// Must not allocate itself, or it would call itself again through operator new. Relaxed order
// keeps each total exact across threads, though a reader may see a new count before its bytes.
void Tally(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (armed.load(std::memory_order_relaxed)) AllocationWhileArmed(size);
}

// The standard's loop: ask the new-handler for room until it gives up by throwing or is unset.
void* Allocate(std::size_t size, std::size_t alignment) {
    // Counted once per request, before the loop: handler retries add nothing, a failed request
    // still counts, and a request for 0 bytes adds 0.
    Tally(size);
    // malloc(0) may return null, which the loop would take for a lack of memory.
    if (size == 0) size = 1;
    for (;;) {
        void* memory = nullptr;
        if (alignment <= alignof(std::max_align_t))
            memory = std::malloc(size);
        else if (::posix_memalign(&memory, alignment, size) != 0)
            memory = nullptr;
        if (memory) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// The catch also takes what a new-handler throws; leaving a noexcept function by an exception
// would end the program.
void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

} // namespace

AllocationTally AllocationsSoFar() {
    return {allocations.load(std::memory_order_relaxed), allocatedBytes.load(std::memory_order_relaxed)};
}

// Kept out of line and observable, so that a breakpoint on it holds in an optimised build.
__attribute__((noinline)) void AllocationWhileArmed(std::uint64_t bytes) { benchmark::DoNotOptimize(bytes); }

AllocationMeter::AllocationMeter() : start_(AllocationsSoFar()) { armed.store(true); }

AllocationMeter::~AllocationMeter() {
    if (armed_) armed.store(false);
}

// The end is read and the flag cleared first, because filling the counters map allocates through
// these same operators. With kAvgIterations, 3000 allocations over 1000 iterations show as 3.
void AllocationMeter::Report(benchmark::State& state) {
    const AllocationTally end = AllocationsSoFar();
    armed.store(false);
    armed_ = false;
    using benchmark::Counter;
    state.counters["allocs_per_iter"] =
        Counter(static_cast<double>(end.count - start_.count), Counter::kAvgIterations);
    state.counters["bytes_per_iter"] =
        Counter(static_cast<double>(end.bytes - start_.bytes), Counter::kAvgIterations);
}

} // namespace BenchSupport

// The replaced operators. Every form is replaced, so that no allocation goes around the count and
// no memory is freed by an operator that did not make it.
void* operator new(std::size_t size) { return BenchSupport::Allocate(size, BenchSupport::kPlain); }
void* operator new[](std::size_t size) { return BenchSupport::Allocate(size, BenchSupport::kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return BenchSupport::AllocateOrNull(size, BenchSupport::kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return BenchSupport::AllocateOrNull(size, BenchSupport::kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return BenchSupport::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return BenchSupport::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return BenchSupport::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return BenchSupport::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}

// free takes memory from both malloc and posix_memalign, and null, so no form needs its size or
// alignment. Frees are not tallied: the totals only grow.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
