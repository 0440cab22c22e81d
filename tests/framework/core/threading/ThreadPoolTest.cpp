/*
 * Checks the shared pool through its static calls: its size matches the usable CPU count, posted
 * work runs off the calling thread, and an exception thrown by a work item ends up as an error log
 * line while later work still runs.
 */
#include "framework/core/ThreadPool.h"

#include "engine/core/Log.h"
#include "engine/core/UsableCpus.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

using Engine::LogLevel;
using Orsel::ThreadPool;

namespace {

TEST(ThreadPool, HasAWorkerForEachCpuTheProcessMayUse) {
    EXPECT_GE(ThreadPool::Size(), 1u);
    EXPECT_EQ(ThreadPool::Size(), Engine::UsableCpuCount());
}

TEST(ThreadPool, RunsWorkOnAnotherThread) {
    std::promise<std::thread::id> ranOn;
    ThreadPool::Post([&] { ranOn.set_value(std::this_thread::get_id()); });
    EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
}

TEST(ThreadPool, WorkThatThrowsIsLoggedAndThePoolGoesOn) {
    Engine::ScopedLogCapture log;
    // Twice the worker count, so that a pool losing one worker per throw would have none left for
    // the item posted last.
    const unsigned items = ThreadPool::Size() * 2;
    for (unsigned i = 0; i < items; ++i)
        ThreadPool::Post([] { throw std::runtime_error("work failed"); });
    while (log->Texts(LogLevel::Error).size() < items)
        std::this_thread::yield();
    for (const auto& text : log->Texts(LogLevel::Error))
        EXPECT_EQ(text, "ThreadPool: exception in a work item: work failed");

    std::promise<void> after;
    ThreadPool::Post([&] { after.set_value(); });
    after.get_future().wait();
}

} // namespace
