#include "app/render/PartCrew.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The longest a helper spins for the next signal before it parks. Waking a parked thread costs
// the waker tens of microseconds in the system call and the woken thread 40-200 more before it
// runs, so spinning pays across the gap between frames drawn back to back, never across the
// 16 ms between frames at 60 a second.
constexpr Clock::duration kLongestSpin = std::chrono::microseconds(1000);
// After a job, when frames come further apart than kLongestSpin: only long enough for a caller
// that draws the same frame in two calls.
constexpr Clock::duration kShortSpin = std::chrono::microseconds(20);

// Tells the processor this is a spin loop: it saves power and frees the core's shared resources.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

} // namespace

PartCrew::PartCrew(int helpers) : tickets_(static_cast<std::size_t>(std::max(0, helpers)) + 1) {
    for (int i = 1; i <= helpers; ++i)
        threads_.emplace_back([this, i] { Serve(i); });
}

PartCrew::~PartCrew() {
    stopping_.store(true);
    signal_.fetch_add(1);
    {
        const std::lock_guard<std::mutex> lock(parking_);
        parked_.notify_all();
    }
    for (auto& thread : threads_)
        thread.join();
}

void PartCrew::Signal() {
    const std::uint32_t now = signal_.fetch_add(1) + 1;
    // Sequentially consistent with a sleeper's count, which it raises before it looks at the
    // signal a last time: either the sleeper sees the new signal or this sees the sleeper and
    // wakes it. One only: the first helper up wakes the others, so the caller pays for one
    // wake-up, not one per helper.
    if (sleepers_.load() > 0) {
        relayed_.store(now - 1);
        const std::lock_guard<std::mutex> lock(parking_);
        parked_.notify_one();
    }
}

void PartCrew::Wake() {
    if (threads_.empty()) return;
    // The job follows at once: spinning until it comes is worth it.
    spinFor_.store(kLongestSpin.count(), std::memory_order_relaxed);
    Signal();
}

std::uint32_t PartCrew::AwaitSignal(std::uint32_t seen) {
    const auto until = Clock::now() + Clock::duration(spinFor_.load(std::memory_order_relaxed));
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t now = signal_.load(std::memory_order_acquire);
            if (now != seen || stopping_.load(std::memory_order_relaxed)) return now;
            Pause();
        }
        if (Clock::now() >= until) break;
    }
    std::unique_lock<std::mutex> lock(parking_);
    sleepers_.fetch_add(1);
    // Stopping counts too: a helper that starts only after the crew began to stop has never
    // seen a signal to wait past.
    parked_.wait(lock, [&] { return signal_.load() != seen || stopping_.load(); });
    sleepers_.fetch_sub(1);
    const std::uint32_t now = signal_.load(std::memory_order_acquire);
    // The first helper woken for this signal wakes the rest.
    std::uint32_t relayed = relayed_.load();
    if (relayed != now && relayed_.compare_exchange_strong(relayed, now) && sleepers_.load() > 0)
        parked_.notify_all();
    return now;
}

void PartCrew::Serve(int home) {
    std::uint32_t seen = signal_.load(std::memory_order_acquire);
    for (;;) {
        seen = AwaitSignal(seen);
        if (stopping_.load()) return;
        RunParts(home);
    }
}

void PartCrew::RunParts(int home) {
    const std::size_t homes = tickets_.size();
    for (std::size_t k = 0; k < homes; ++k) {
        std::atomic<std::uint64_t>& ticket = tickets_[(static_cast<std::size_t>(home) + k) % homes].value;
        for (;;) {
            // Acquire: the job's work was written before its tickets were.
            const std::uint64_t claim = ticket.fetch_add(1, std::memory_order_acquire);
            const auto end = static_cast<std::uint32_t>(claim >> 32);
            const auto part = static_cast<std::uint32_t>(claim);
            if (part >= end) break; // nothing of this job is touched: the caller may have moved on
            // The job cannot end before this part is counted done, so its work is still there.
            work_(static_cast<int>(part));
            done_.fetch_add(1, std::memory_order_release);
        }
    }
}

void PartCrew::Run(int parts, Work work) {
    if (parts <= 0) return;
    if (threads_.empty() || parts == 1) {
        for (int part = 0; part < parts; ++part)
            work(part);
        return;
    }
    // After this job the helpers spin for as long as the last gap between jobs, and a little
    // more, when that is short: then the next job most likely comes while they spin. Set before
    // the job, as helpers that finish their parts early look at it before the caller is done.
    const Clock::time_point start = Clock::now();
    const Clock::duration gap = start - lastEnd_;
    spinFor_.store(
        (gap < kLongestSpin ? std::max(kShortSpin, std::min(kLongestSpin, gap + gap / 2)) : kShortSpin)
            .count(),
        std::memory_order_relaxed);
    // No helper is inside a job now: the last one ended with every part counted done, and a
    // helper that claims after that finds no part and reads nothing else.
    work_ = work;
    done_.store(0, std::memory_order_relaxed);
    const std::uint64_t homes = tickets_.size();
    for (std::uint64_t i = 0; i < homes; ++i) {
        const std::uint64_t begin = parts * i / homes, end = parts * (i + 1) / homes;
        tickets_[i].value.store(end << 32 | begin, std::memory_order_release);
    }
    Signal();
    RunParts(0);
    // The parts still running on helpers are the last ones begun: a short wait.
    for (int spins = 0; done_.load(std::memory_order_acquire) < parts; ++spins) {
        if (spins < 4096)
            Pause();
        else
            std::this_thread::yield();
    }
    lastEnd_ = Clock::now();
}
