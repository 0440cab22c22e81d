#include "framework/core/ThreadPool.h"

#include "engine/core/Log.h"
#include "engine/core/UsableCpus.h"
#include "framework/core/Dispatcher.h"

// asio orders its handler memory with standalone fences, which the thread sanitizer cannot model
// and GCC therefore warns about. Handlers also pass through the pool's mutex-guarded queue, which
// the sanitizer does see, so the warning tells us nothing here.
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_THREAD__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_THREAD__)
#pragma GCC diagnostic pop
#endif

#include <exception>
#include <string>

namespace Orsel {
namespace {

// Fixed when the pool is made: asio's pool cannot grow or shrink.
unsigned WorkerCount() {
    static const unsigned count = Engine::UsableCpuCount();
    return count;
}

asio::thread_pool& Pool() {
    // Work items log and hand results to the dispatcher. Touching both first makes their
    // process-wide state older than the pool, so it is still there while the pool's destructor
    // lets the running items finish at exit.
    (void)Engine::Log::IsEnabled(Engine::LogLevel::Error);
    (void)Dispatcher::isMainThread();
    static asio::thread_pool pool(WorkerCount());
    return pool;
}

} // namespace

void ThreadPool::Post(std::function<void()> work) {
    if (!work) return;
    asio::post(Pool(), [work = std::move(work)] {
        // An exception leaving a handler would end the worker thread and the process with it.
        try {
            work();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("ThreadPool: exception in a work item: ") + e.what());
        } catch (...) {
            Engine::Log::Error("ThreadPool: unknown exception in a work item");
        }
    });
}

unsigned ThreadPool::Size() { return WorkerCount(); }

} // namespace Orsel
