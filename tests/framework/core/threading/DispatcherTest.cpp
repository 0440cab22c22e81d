/*
 * Pins down when, and on which thread, a handed-over action runs. Most tests build a
 * DispatcherWorld, which makes the test's own thread the main thread, and hand actions to the
 * static Invoke and InvokeAsync, often from a second thread. Calls from the main thread run at
 * once; the others wait until a frame drains the queue, so tests advance frames before they look
 * at results. InvokeAsync work outlives a dispatcher and waits for the next one, while a blocking
 * Invoke fails when none is alive.
 */
#include "framework/core/Dispatcher.h"

#include "tests/framework/core/threading/ThreadingTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Engine::LogLevel;
using Orsel::Dispatcher;
using Orsel::DispatcherUnavailableError;
using ThreadingTest::DispatcherWorld;
using ThreadingTest::OnOtherThread;

namespace {

// Calls made by actions, with the thread they ran on. Written on the main thread only, except
// where a test says otherwise.
struct Calls {
    // The two lists grow in step: threads[i] is the thread that ran names[i]. Neither is locked,
    // so a test may read them only while no action can be running elsewhere.
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
    // The action keeps a pointer to this object, so the Calls must stay in place and outlive each
    // action still waiting in the queue.
    std::function<void()> Record(std::string name) {
        return [this, name = std::move(name)] {
            names.push_back(name);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

TEST(Dispatcher, WithoutAnyDispatcherNoThreadIsMainAndActionsWaitInTheQueue) {
    EXPECT_FALSE(Dispatcher::isMainThread());
    bool otherIsMain = true;
    // The flag is read right after this call, so the helper must have finished its thread by then.
    // It starts as true, so that an answer never written also fails the test.
    OnOtherThread([&] { otherIsMain = Dispatcher::isMainThread(); });
    EXPECT_FALSE(otherIsMain);

    Calls calls;
    // Without a dispatcher no thread counts as main, so even a call from the test's own thread is
    // queued instead of run at once.
    Dispatcher::InvokeAsync(calls.Record("queued before any dispatcher"));
    EXPECT_TRUE(calls.names.empty());

    DispatcherWorld fixture;
    // Creating a dispatcher does not drain the queue by itself; that takes a frame.
    EXPECT_TRUE(calls.names.empty());
    fixture.Frames(1);
    EXPECT_EQ(calls.names, std::vector<std::string>{"queued before any dispatcher"});
}

TEST(Dispatcher, CreatingThreadBecomesTheMainThread) {
    DispatcherWorld fixture;
    EXPECT_TRUE(Dispatcher::isMainThread());
    bool otherIsMain = true;
    OnOtherThread([&] { otherIsMain = Dispatcher::isMainThread(); });
    EXPECT_FALSE(otherIsMain);
}

TEST(Dispatcher, InvokeAsyncOnMainThreadRunsAtOnceAndMayNest) {
    DispatcherWorld fixture;
    std::vector<std::string> order;
    Dispatcher::InvokeAsync([&] {
        order.push_back("outer begins");
        // This nested call must run inline, between the two pushes around it. No frame is advanced
        // in this test, so an action that was queued would never show up in the order.
        Dispatcher::InvokeAsync([&] { order.push_back("inner"); });
        order.push_back("outer ends");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

TEST(Dispatcher, InvokeAsyncFromOtherThreadRunsInOrderAtTheNextDrain) {
    DispatcherWorld fixture;
    fixture.Frames(1);
    Calls calls;
    OnOtherThread([&] {
        Dispatcher::InvokeAsync(calls.Record("first"));
        Dispatcher::InvokeAsync(calls.Record("second"));
    });
    // The other thread has already finished, yet nothing has run: handing over only queues.
    EXPECT_TRUE(calls.names.empty());
    fixture.Frames(1);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"first", "second"}));
    for (auto id : calls.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Dispatcher, ActionQueuedDuringDrainRunsInTheSameDrainOnlyIfFromMainThread) {
    DispatcherWorld fixture;
    std::vector<std::string> order;
    OnOtherThread([&] {
        // Only the outer action is queued. It runs during the drain on the main thread, so its own
        // InvokeAsync is a main-thread call and runs on the spot, which is why one frame is enough
        // for both entries.
        Dispatcher::InvokeAsync([&] {
            order.push_back("drained");
            Dispatcher::InvokeAsync([&] { order.push_back("nested at once"); });
        });
    });
    fixture.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"drained", "nested at once"}));
}

TEST(Dispatcher, SecondDispatcherIsDestroyedAtOnceAndTheFirstKeepsDraining) {
    DispatcherWorld fixture;
    auto& second = fixture.world().CreateObject("Second").AddComponent<Dispatcher>();
    // AddComponent returns a component that is already dead, so callers can't assume that what
    // they just added is usable.
    EXPECT_FALSE(second.IsAlive());
    EXPECT_TRUE(fixture.dispatcher->IsAlive());
    EXPECT_TRUE(Dispatcher::isMainThread());

    int runs = 0;
    OnOtherThread([&] { Dispatcher::InvokeAsync([&] { ++runs; }); });
    // Two frames and a count of one show that the action is neither lost nor run a second time.
    fixture.Frames(2);
    EXPECT_EQ(runs, 1);
}

TEST(Dispatcher, ThrowingActionEndsTheDrainAndTheRestRunNextFrame) {
    DispatcherWorld fixture;
    fixture.Frames(1);
    Calls calls;
    OnOtherThread([&] {
        Dispatcher::InvokeAsync(calls.Record("before"));
        // The exception leaves the drain here, so "after" stays queued. The throwing action itself
        // must already be off the queue, or the next frame would throw again and never reach
        // "after".
        Dispatcher::InvokeAsync([] { throw std::runtime_error("action failed"); });
        Dispatcher::InvokeAsync(calls.Record("after"));
    });
    fixture.Frames(1);
    EXPECT_EQ(calls.names, std::vector<std::string>{"before"});
    // The dispatcher lets the exception out of its update, and the engine logs it there.
    EXPECT_TRUE(fixture.log->Contains(LogLevel::Error, "Exception in OnUpdate: action failed"));

    fixture.Frames(1);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"before", "after"}));
    // The lock was released: other threads can still hand work over.
    OnOtherThread([&] { Dispatcher::InvokeAsync(calls.Record("later")); });
    fixture.Frames(1);
    EXPECT_EQ(calls.names.back(), "later");
}

TEST(Dispatcher, DestroyedDispatcherLeavesQueueForTheNextOne) {
    auto fixture = std::make_unique<DispatcherWorld>();
    // Only the dispatcher goes; the world lives on and can still advance frames below.
    fixture->world().DestroyImmediate(fixture->dispatcher);
    EXPECT_TRUE(Dispatcher::isMainThread()); // the main thread is remembered

    Calls calls;
    OnOtherThread([&] { Dispatcher::InvokeAsync(calls.Record("waits")); });
    fixture->Frames(3);
    EXPECT_TRUE(calls.names.empty());

    // The new dispatcher takes over the waiting action, and its first frame runs it.
    fixture->world().CreateObject("Replacement").AddComponent<Dispatcher>();
    fixture->Frames(1);
    EXPECT_EQ(calls.names, std::vector<std::string>{"waits"});
}

TEST(Dispatcher, EmptyActionsAreIgnoredWithAWarning) {
    DispatcherWorld fixture;
    Dispatcher::InvokeAsync({});
    Dispatcher::Invoke({});
    OnOtherThread([] { Dispatcher::InvokeAsync({}); });
    fixture.Frames(1);
    // One warning for each of the three calls above, whichever thread made it. The exact count
    // also rules out a second warning when the frame drains.
    EXPECT_EQ(fixture.log->Texts(LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(fixture.log->Contains(LogLevel::Warning, Dispatcher::EmptyActionText));
    EXPECT_TRUE(fixture.log->Texts(LogLevel::Error).empty());
}

TEST(Dispatcher, InvokeOnMainThreadRunsAtOnceAndPassesExceptionsThrough) {
    DispatcherWorld fixture;
    bool ran = false;
    Dispatcher::Invoke([&] { ran = true; });
    EXPECT_TRUE(ran);
    // Nothing is queued on this path, so the exception goes straight up the caller's stack and no
    // frame is needed.
    EXPECT_THROW(Dispatcher::Invoke([] { throw std::runtime_error("at once"); }), std::runtime_error);
}

TEST(Dispatcher, InvokeFromOtherThreadReturnsAfterTheActionRanOnTheMainThread) {
    DispatcherWorld fixture;
    const auto mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::string> events; // from both threads
    std::thread::id ranOn;
    std::atomic<bool> returned{false};
    // The caller blocks inside Invoke until the main thread runs the action, so the main thread
    // has to pump frames before it joins; joining first would deadlock.
    std::thread caller([&] {
        Dispatcher::Invoke([&] {
            std::lock_guard lock(mutex);
            events.push_back("action");
            ranOn = std::this_thread::get_id();
        });
        std::lock_guard lock(mutex);
        events.push_back("returned");
        returned = true;
    });
    ASSERT_TRUE(fixture.PumpUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_EQ(events, (std::vector<std::string>{"action", "returned"}));
    EXPECT_EQ(ranOn, mainThread);
}

TEST(Dispatcher, InvokeFromOtherThreadRethrowsTheActionsFailureThere) {
    DispatcherWorld fixture;
    std::atomic<bool> returned{false};
    std::string caught;
    std::atomic<int> laterRuns{0};
    std::thread caller([&] {
        try {
            Dispatcher::Invoke([] { throw std::runtime_error("main thread failed"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        // Queued before the returned flag is set, so it is in the queue once the pump stops. The
        // extra frame after the join runs it if the pump did not, and shows that the dispatcher
        // still works after a failed action.
        Dispatcher::InvokeAsync([&] { ++laterRuns; });
        returned = true;
    });
    ASSERT_TRUE(fixture.PumpUntil([&] { return returned.load(); }));
    caller.join();
    fixture.Frames(1);
    EXPECT_EQ(caught, "main thread failed");
    EXPECT_EQ(laterRuns.load(), 1);
    // The failure went to the caller, not into the engine's log.
    EXPECT_TRUE(fixture.log->Texts(LogLevel::Error).empty());
}

TEST(Dispatcher, InvokeFromOtherThreadWithoutLiveDispatcherFailsAndNeverRunsTheAction) {
    auto fixture = std::make_unique<DispatcherWorld>();
    fixture->world().DestroyImmediate(fixture->dispatcher);
    std::atomic<int> runs{0};
    std::string caught;
    OnOtherThread([&] {
        try {
            Dispatcher::Invoke([&] { ++runs; });
        } catch (const DispatcherUnavailableError& e) {
            caught = e.what();
        }
    });
    EXPECT_EQ(caught, Dispatcher::NoDispatcherText);
    fixture->world().CreateObject("Replacement").AddComponent<Dispatcher>();
    // Unlike an InvokeAsync action, the one from the failed Invoke must not be left in the queue:
    // a caller told of the failure could otherwise see it run later.
    fixture->Frames(2);
    EXPECT_EQ(runs.load(), 0);
}

TEST(Dispatcher, InvokeWaitingWhileTheDispatcherIsDestroyedIsReleasedWithAnError) {
    auto fixture = std::make_unique<DispatcherWorld>();
    std::atomic<bool> calling{false};
    std::atomic<bool> released{false};
    std::atomic<int> runs{0};
    std::string caught;
    std::thread caller([&] {
        calling = true;
        try {
            Dispatcher::Invoke([&] { ++runs; });
        } catch (const DispatcherUnavailableError& e) {
            caught = e.what();
        }
        released = true;
    });
    while (!calling)
        std::this_thread::yield();
    // Whether the caller is already waiting or has not queued yet, it must learn that nobody is
    // left to run its action.
    fixture->world().DestroyImmediate(fixture->dispatcher);
    // The join returns only if the destruction released the caller; one left waiting would hang
    // the test here.
    caller.join();
    EXPECT_TRUE(released.load());
    EXPECT_EQ(caught, Dispatcher::NoDispatcherText);

    fixture->world().CreateObject("Replacement").AddComponent<Dispatcher>();
    fixture->Frames(2);
    EXPECT_EQ(runs.load(), 0);
}

TEST(Dispatcher, ManyThreadsHandingOverWorkAllGetDrained) {
    DispatcherWorld fixture;
    constexpr int threads = 8;
    constexpr int perThread = 200;
    // A plain int is enough, because the actions of both Invoke and InvokeAsync run on the main
    // thread, one after another.
    int total = 0; // main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                // Each worker blocks at i = 0, 50, 100 and 150 and queues the other 196 without
                // waiting, so both ways of handing over compete for the queue.
                if (i % 50 == 0)
                    Dispatcher::Invoke([&] { ++total; });
                else
                    Dispatcher::InvokeAsync([&] { ++total; });
            }
            ++finished;
        });
    ASSERT_TRUE(fixture.PumpUntil([&] { return finished.load() == threads; }));
    for (auto& w : workers)
        w.join();
    // A worker's last action, at i = 199, is not waited for and may still be queued when finished
    // reaches 8. This frame drains the rest, giving 8 * 200 = 1600.
    fixture.Frames(1);
    EXPECT_EQ(total, threads * perThread);
}

} // namespace
