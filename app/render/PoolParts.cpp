#include "app/render/PoolParts.h"

#include "framework/core/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Shared with the workers, which may start after the call has returned: they then find no part
// left and touch nothing else.
struct PartJob {
    std::atomic<int> next{0};
    int parts = 0;
    const std::function<void(int)>* work = nullptr;
    std::mutex mutex;
    std::condition_variable allDone;
    int done = 0; // under mutex

    void RunParts() {
        for (int part = next.fetch_add(1); part < parts; part = next.fetch_add(1)) {
            (*work)(part);
            const std::lock_guard<std::mutex> lock(mutex);
            if (++done == parts) allDone.notify_all();
        }
    }
};

} // namespace

void RunPartsOnPool(int parts, int helpers, const std::function<void(int part)>& work) {
    if (parts <= 0) return;
    if (parts == 1) {
        work(0);
        return;
    }
    auto job = std::make_shared<PartJob>();
    job->parts = parts;
    job->work = &work;
    helpers = std::min({helpers, parts - 1, static_cast<int>(Orsel::ThreadPool::Size())});
    for (int i = 0; i < helpers; ++i)
        Orsel::ThreadPool::Post([job] { job->RunParts(); });
    job->RunParts();
    std::unique_lock<std::mutex> lock(job->mutex);
    job->allDone.wait(lock, [&] { return job->done == job->parts; });
}
