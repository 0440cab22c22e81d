#pragma once
// The process-wide worker pool behind Future<T>::Process: one pool, created at first use with a
// worker for each CPU the process may run on then (its affinity, not the machine's count).
#include <functional>

namespace Orsel {

class ThreadPool {
public:
    // Queues a work item and returns at once. An exception that escapes the item is logged as an
    // error and the worker goes on.
    static void Post(std::function<void()> work);
    // Worker threads of the pool (at least one).
    static unsigned Size();

    ThreadPool() = delete;
};

} // namespace Orsel
