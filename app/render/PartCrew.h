#pragma once
// A few threads of the renderer's own that draw the bands of a frame together with the calling
// thread. Unlike the process's thread pool, nothing is queued or allocated per frame: one job is
// reused. Each thread has a home run of parts, the same every frame, so that it keeps writing the
// same pixels and finds them still in its own cache; when its home is done it takes parts of the
// others' not yet begun, so a thread that starts late costs the frame nothing. After a job a helper
// spins for about as long as the last gap between jobs, at most 1 ms, before it parks: a frame that
// follows at once finds it running instead of paying the system's wake-up, frames far apart cost
// it only a short spin each, and with no frames drawn it sleeps.
#include "engine/render/PartRunner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class PartCrew final : public Engine::PartRunner {
public:
    // Starts `helpers` threads (none when it is 0 or less).
    explicit PartCrew(int helpers);
    ~PartCrew();
    PartCrew(const PartCrew&) = delete;
    PartCrew& operator=(const PartCrew&) = delete;

    // Parts are about to come: sleeping helpers are woken now, so that their wake-up passes while
    // the caller prepares the work.
    void Wake();
    // The calling thread runs parts too and never waits for a helper to start: if none comes it
    // runs them all. Returns once every part has run. One caller at a time; the parts must not
    // throw (an exception on a helper ends the process).
    void Run(int parts, Work work) override;

private:
    void Serve(int home);
    // Runs parts of the current job, from the home run `home` on, until none is left to begin.
    void RunParts(int home);
    // Waits (spinning, then parked) until the signal moves on from `seen`; returns its value.
    std::uint32_t AwaitSignal(std::uint32_t seen);
    void Signal();

    // Per home run: the part after its last in the high half, the next part to begin in the low
    // half. Claiming a part is one atomic add, and a helper arriving after its job is done claims
    // nothing. One cache line each, as its threads write it.
    struct alignas(64) Ticket {
        std::atomic<std::uint64_t> value{0};
    };
    std::vector<Ticket> tickets_; // the calling thread's first, then one per helper
    alignas(64) std::atomic<int> done_{0};
    alignas(64) std::atomic<std::uint32_t> signal_{0}; // moves on for each job and each Wake()
    std::atomic<int> sleepers_{0};
    std::mutex parking_; // where helpers park, and only there: the spinning takes no lock
    std::condition_variable parked_;
    std::atomic<std::uint32_t> relayed_{0}; // the last signal whose wake-up a helper passed on
    std::atomic<std::chrono::steady_clock::rep> spinFor_{0}; // how long helpers spin, in ticks
    std::chrono::steady_clock::time_point lastEnd_;          // the caller's only
    std::atomic<bool> stopping_{false};
    Work work_; // written before the tickets that hand it out
    std::vector<std::thread> threads_;
};
