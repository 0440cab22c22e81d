/*
 * Follows a Future<int> from Pending to its single completion, either directly through Assign or
 * Fail, or by way of Processing when Process runs a function on another thread. Callbacks for
 * success, error or either outcome run on the main thread: at once when the completion or a late
 * registration happens there, otherwise at a later frame. FutureTest gives its tests a dispatcher
 * world, a pending shared future and a Listener that records what it was told. Tests that complete
 * a future elsewhere pump frames until the Listener has heard of it.
 */
#include "framework/core/Future.h"

#include "tests/framework/core/threading/ThreadingTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Engine::LogLevel;
using Orsel::Future;
using Orsel::FutureCallback;
using Orsel::FutureState;
using Orsel::IFuture;
using Orsel::InvalidOperationError;
using ThreadingTest::DispatcherWorld;
using ThreadingTest::OnOtherThread;
namespace Texts = Orsel::FutureTexts;

namespace {

// Expects `call` to throw an InvalidOperationError with exactly `text`.
template <class F> void ExpectInvalidOperation(F&& call, const std::string& text) {
    // Only InvalidOperationError is caught. An exception of another type leaves the helper and
    // fails the running test through gtest.
    try {
        call();
        ADD_FAILURE() << "expected: " << text;
    } catch (const InvalidOperationError& e) {
        EXPECT_EQ(std::string(e.what()), text);
    }
}

// An exception_ptr can't be read directly, so it is rethrown and caught to get at its text. The
// future must be in the Error state, since error() throws in the others.
std::string ErrorText(const IFuture<int>& future) {
    try {
        std::rethrow_exception(future.error());
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::exception_ptr Failure(const std::string& text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

// Callbacks with a stable identity (target + method), recording what they saw and where.
struct Listener {
    void OnSuccess(IFuture<int>& f) {
        // Reading the value inside the callback also checks that the future is already in Success
        // when its callbacks run.
        seen.push_back("success " + std::to_string(f.value()));
        Where();
    }
    void OnError(IFuture<int>& f) {
        seen.push_back("error " + ErrorText(f));
        Where();
    }
    void OnComplete(IFuture<int>& f) {
        seen.push_back(f.state() == FutureState::Success ? "complete success" : "complete error");
        Where();
    }
    // Records nothing, so a test sees this callback only through the exception.
    void Throw(IFuture<int>&) { throw std::runtime_error("callback failed"); }
    void Where() { threads.push_back(std::this_thread::get_id()); }

    // Binding the same object and method twice gives callbacks that count as the same one, which
    // the duplicate test relies on. Each holds a pointer to this Listener, so it must not move or
    // die while a future may still call it.
    FutureCallback<int> Success() { return FutureCallback<int>::Bind(this, &Listener::OnSuccess); }
    FutureCallback<int> Error() { return FutureCallback<int>::Bind(this, &Listener::OnError); }
    FutureCallback<int> Complete() { return FutureCallback<int>::Bind(this, &Listener::OnComplete); }
    FutureCallback<int> Thrower() { return FutureCallback<int>::Bind(this, &Listener::Throw); }

    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
};

class FutureTest : public ::testing::Test {
protected:
    // Declared first, so the main thread is set before the future exists, and destroyed last,
    // after the listener and the test's own reference to the future.
    DispatcherWorld fixture;
    std::shared_ptr<Future<int>> future = Future<int>::Create();
    Listener listener;
};

TEST(FutureState, ValuesAreFixed) {
    // The numbers are pinned, so inserting or reordering enumerators fails here.
    EXPECT_EQ(static_cast<int>(FutureState::Pending), 0);
    EXPECT_EQ(static_cast<int>(FutureState::Processing), 1);
    EXPECT_EQ(static_cast<int>(FutureState::Success), 2);
    EXPECT_EQ(static_cast<int>(FutureState::Error), 3);
}

TEST_F(FutureTest, NewFutureIsPendingAndHasNeitherValueNorError) {
    EXPECT_EQ(future->state(), FutureState::Pending);
    // The texts are written out here, while many other tests compare with the Texts constants, so
    // a change of wording is noticed.
    ExpectInvalidOperation([&] { (void)future->value(); }, "value is not available unless state is Success.");
    ExpectInvalidOperation([&] { (void)future->error(); }, "error is not available unless state is Error.");
}

TEST_F(FutureTest, AssignOnMainThreadHasRunTheSuccessCallbacksWhenItReturns) {
    Listener second;
    future->OnSuccess(listener.Success()).OnSuccess(second.Success()).OnError(listener.Error());
    future->Assign(42);
    EXPECT_EQ(future->state(), FutureState::Success);
    EXPECT_EQ(future->value(), 42);
    ExpectInvalidOperation([&] { (void)future->error(); }, Texts::ErrorNotAvailable);
    // One entry only: the error callback registered on the same listener was not called.
    EXPECT_EQ(listener.seen, std::vector<std::string>{"success 42"});
    EXPECT_EQ(second.seen, std::vector<std::string>{"success 42"});
}

TEST_F(FutureTest, FailOnMainThreadRunsTheErrorCallbacksAndResetsTheValue) {
    future->OnSuccess(listener.Success()).OnError(listener.Error());
    future->Fail(Failure("no network"));
    EXPECT_EQ(future->state(), FutureState::Error);
    EXPECT_EQ(ErrorText(*future), "no network");
    ExpectInvalidOperation([&] { (void)future->value(); }, Texts::ValueNotAvailable);
    EXPECT_EQ(listener.seen, std::vector<std::string>{"error no network"});
}

TEST_F(FutureTest, FailWithoutAnErrorIsRefusedAndLeavesThePendingFuture) {
    // The argument is checked before the state changes, so the future stays Pending and the Assign
    // below still succeeds.
    EXPECT_THROW(future->Fail(nullptr), std::invalid_argument);
    EXPECT_EQ(future->state(), FutureState::Pending);
    future->Assign(1);
    EXPECT_EQ(future->value(), 1);
}

TEST_F(FutureTest, SuccessRegistrationOnCompletedFutureRunsAtOnceOnMainThread) {
    future->Assign(7);
    // No frame is advanced in this test, so the callback has to run inside the registration call
    // itself.
    future->OnSuccess(listener.Success());
    EXPECT_EQ(listener.seen, std::vector<std::string>{"success 7"});
    future->OnComplete(listener.Complete());
    EXPECT_EQ(listener.seen.back(), "complete success");
}

TEST_F(FutureTest, RegistrationOnCompletedFutureFromOtherThreadRunsAtTheNextDrain) {
    future->Assign(7);
    // The future is already complete, but this thread may not run callbacks. Both calls wait for
    // the main thread's drain and keep the order in which they were registered.
    OnOtherThread([&] { future->OnSuccess(listener.Success()).OnComplete(listener.Complete()); });
    EXPECT_TRUE(listener.seen.empty());
    fixture.Frames(1);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"success 7", "complete success"}));
    for (auto id : listener.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(FutureTest, CallbacksForTheOtherOutcomeNeverRun) {
    auto failed = Future<int>::Create();
    failed->Fail(Failure("x"));
    failed->OnSuccess(listener.Success());
    future->Assign(1);
    future->OnError(listener.Error());
    // Frames are given so that a callback wrongly queued for the other outcome would have the
    // chance to run and be seen.
    fixture.Frames(2);
    EXPECT_TRUE(listener.seen.empty());
}

TEST_F(FutureTest, SameCallbackRegisteredTwiceRunsOnce) {
    // Duplicates are dropped within one kind of registration. Success and complete are different
    // callbacks, so four registrations leave two calls.
    future->OnSuccess(listener.Success()).OnSuccess(listener.Success());
    future->OnComplete(listener.Complete()).OnComplete(listener.Complete());
    future->Assign(3);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"success 3", "complete success"}));
}

TEST_F(FutureTest, CompleteRegisteredBeforeCompletionRunsOnceEitherWay) {
    for (bool succeed : {true, false}) {
        SCOPED_TRACE(succeed ? "success" : "error");
        // Each pass needs its own future, since one can be completed only once, and its own
        // listener, so that the first pass's entry isn't counted in the second.
        Listener l;
        auto f = Future<int>::Create();
        f->OnComplete(l.Complete());
        if (succeed)
            f->Assign(5);
        else
            f->Fail(Failure("down"));
        fixture.Frames(1);
        EXPECT_EQ(l.seen, std::vector<std::string>{succeed ? "complete success" : "complete error"});
    }
}

TEST_F(FutureTest, SecondCompletionIsRefusedWithItsText) {
    // The first call completes the future and the second must be refused. The text belongs to the
    // refused call, whatever the first one was: Assign after Fail still reports CannotAssign.
    struct Case {
        const char* title;
        std::function<void(Future<int>&)> first;
        std::function<void(Future<int>&)> second;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"assign after assign", [](auto& f) { f.Assign(1); }, [](auto& f) { f.Assign(2); },
         Texts::CannotAssign},
        {"assign after fail", [](auto& f) { f.Fail(Failure("e")); }, [](auto& f) { f.Assign(2); },
         Texts::CannotAssign},
        {"fail after assign", [](auto& f) { f.Assign(1); }, [](auto& f) { f.Fail(Failure("e")); },
         Texts::CannotFail},
        {"fail after fail", [](auto& f) { f.Fail(Failure("e")); }, [](auto& f) { f.Fail(Failure("f")); },
         Texts::CannotFail},
        {"process after assign", [](auto& f) { f.Assign(1); }, [](auto& f) { f.Process([] { return 2; }); },
         Texts::CannotProcess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto f = Future<int>::Create();
        c.first(*f);
        // Kept to show that a refused call leaves the earlier outcome in place.
        const auto state = f->state();
        ExpectInvalidOperation([&] { c.second(*f); }, c.text);
        EXPECT_EQ(f->state(), state);
    }
}

TEST_F(FutureTest, ProcessRunsOnThePoolAndCallsBackOnTheMainThread) {
    // Written on the worker's thread and read on the main thread, hence atomic.
    std::atomic<std::thread::id> workedOn{};
    future->OnSuccess(listener.Success());
    future->Process([&] {
        workedOn = std::this_thread::get_id();
        return 99;
    });
    // The listener can be read here without a lock, because its callbacks run on this same thread
    // while it pumps.
    ASSERT_TRUE(fixture.PumpUntil([&] { return !listener.seen.empty(); }));
    EXPECT_EQ(future->value(), 99);
    EXPECT_EQ(listener.seen, std::vector<std::string>{"success 99"});
    EXPECT_NE(workedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(listener.threads.at(0), std::this_thread::get_id());
}

TEST_F(FutureTest, ProcessFunctionThatThrowsFailsTheFutureWithItsException) {
    future->OnError(listener.Error()).OnSuccess(listener.Success());
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and not fit a Future<int>.
    future->Process([]() -> int { throw std::runtime_error("parse failed"); });
    ASSERT_TRUE(fixture.PumpUntil([&] { return !listener.seen.empty(); }));
    EXPECT_EQ(future->state(), FutureState::Error);
    EXPECT_EQ(listener.seen, std::vector<std::string>{"error parse failed"});
    EXPECT_TRUE(fixture.log->Texts(LogLevel::Error).empty()); // nothing else is reported
}

TEST_F(FutureTest, ProcessTwiceIsRefused) {
    std::promise<void> release;
    // The gate holds the function on its worker, so the future stays in Processing while the test
    // checks it. A shared future lets the lambda be copied.
    auto gate = release.get_future().share();
    future->Process([gate] {
        gate.wait();
        return 1;
    });
    EXPECT_EQ(future->state(), FutureState::Processing);
    ExpectInvalidOperation([&] { future->Process([] { return 2; }); },
                           "Cannot process a future that isn't in the Pending state.");
    release.set_value();
    // The function has just been released, so it may finish before or after this registration.
    // Either way the callback must run once.
    future->OnSuccess(listener.Success());
    ASSERT_TRUE(fixture.PumpUntil([&] { return !listener.seen.empty(); }));
    EXPECT_EQ(future->value(), 1);
}

TEST_F(FutureTest, AssignWhileProcessingIsRefusedAndTheFunctionStillCompletesTheFuture) {
    std::promise<void> release;
    auto gate = release.get_future().share();
    future->OnComplete(listener.Complete()).OnSuccess(listener.Success());
    future->Process([gate] {
        gate.wait();
        return 11;
    });
    // While the function runs, the outcome belongs to it alone; neither Assign nor Fail may get in
    // first.
    ExpectInvalidOperation([&] { future->Assign(5); },
                           "Cannot assign a value to a future that isn't in the Pending state.");
    ExpectInvalidOperation([&] { future->Fail(Failure("no")); },
                           "Cannot fail future that isn't in the Pending state.");
    EXPECT_EQ(future->state(), FutureState::Processing);
    release.set_value();
    ASSERT_TRUE(fixture.PumpUntil([&] { return listener.seen.size() == 2; }));
    EXPECT_EQ(future->value(), 11);
    // Callbacks of different kinds run in the order they were registered, not grouped by kind.
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"complete success", "success 11"}));
}

TEST_F(FutureTest, ThrowingCallbackStopsTheFlushAndReachesTheEngineLog) {
    Listener after;
    future->OnSuccess(listener.Thrower()).OnSuccess(after.Success());
    // Completing through Process makes the callbacks run in a frame's drain, so the exception has
    // no caller to reach and ends in the engine's log.
    future->Process([] { return 1; });
    ASSERT_TRUE(fixture.PumpUntil([&] { return !fixture.log->Texts(LogLevel::Error).empty(); }));
    EXPECT_TRUE(fixture.log->Contains(LogLevel::Error, "Exception in OnUpdate: callback failed"));
    // More frames show that the callbacks after the throwing one are dropped, not postponed. The
    // future's own result is unaffected.
    fixture.Frames(2);
    EXPECT_TRUE(after.seen.empty());
    EXPECT_EQ(future->value(), 1);
}

TEST_F(FutureTest, ThrowingCallbackOnMainThreadAssignReachesTheCaller) {
    Listener after;
    future->OnSuccess(listener.Thrower()).OnSuccess(after.Success());
    // The value is stored before the callbacks run, so an exception from Assign does not mean that
    // the assignment failed: the state below is Success.
    EXPECT_THROW(future->Assign(1), std::runtime_error);
    EXPECT_EQ(future->state(), FutureState::Success);
    EXPECT_TRUE(after.seen.empty());
}

TEST_F(FutureTest, RegistrationFromOtherThreadBeforeCompletionIsReplayedOnTheMainThread) {
    // A registration from another thread is itself handed over, so the frame below is needed
    // before Assign can find it.
    OnOtherThread([&] { future->OnSuccess(listener.Success()); });
    fixture.Frames(1); // the registration reaches the main thread
    future->Assign(8);
    EXPECT_EQ(listener.seen, std::vector<std::string>{"success 8"});
    EXPECT_EQ(listener.threads.at(0), std::this_thread::get_id());
}

TEST_F(FutureTest, AssignFromOtherThreadFlushesAtTheNextDrain) {
    future->OnSuccess(listener.Success());
    // The state changes at once on the assigning thread; only the callbacks wait for the main
    // thread.
    OnOtherThread([&] { future->Assign(21); });
    EXPECT_EQ(future->state(), FutureState::Success);
    EXPECT_TRUE(listener.seen.empty());
    fixture.Frames(1);
    EXPECT_EQ(listener.seen, std::vector<std::string>{"success 21"});
}

TEST_F(FutureTest, ConcurrentCompletionsLetExactlyOneWin) {
    for (int round = 0; round < 50; ++round) {
        auto f = Future<int>::Create();
        std::atomic<int> refused{0};
        std::vector<std::thread> racers;
        for (int i = 0; i < 4; ++i)
            racers.emplace_back([&, i] {
                try {
                    // Racers 1 and 3 assign while 0 and 2 fail, so values and errors compete for
                    // the same future.
                    if (i % 2)
                        f->Assign(i);
                    else
                        f->Fail(Failure("racer"));
                } catch (const InvalidOperationError&) {
                    ++refused;
                }
            });
        for (auto& r : racers)
            r.join();
        // Four racers and one winner leave three refusals. Fewer would mean that two completions
        // got through.
        EXPECT_EQ(refused.load(), 3);
        EXPECT_NE(f->state(), FutureState::Pending);
    }
    fixture.Frames(1);
}

TEST_F(FutureTest, ManyProcessedFuturesAllCompleteOnTheMainThread) {
    constexpr int count = 64;
    std::vector<std::shared_ptr<Future<int>>> futures;
    // Sized up front: the callbacks point into this vector, so it must not grow and move its
    // elements.
    std::vector<Listener> listeners(count);
    for (int i = 0; i < count; ++i) {
        futures.push_back(Future<int>::Create());
        futures.back()->OnComplete(listeners[i].Complete()).Process([i] {
            // Fails for i = 0, 7, 14 and so on up to 63, which is 10 of the 64; the others give i
            // * i.
            if (i % 7 == 0) throw std::runtime_error("unlucky");
            return i * i;
        });
    }
    ASSERT_TRUE(fixture.PumpUntil([&] {
        for (auto& l : listeners)
            if (l.seen.empty()) return false;
        return true;
    }));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listeners[i].seen.size(), 1u);
        if (i % 7 == 0)
            EXPECT_EQ(ErrorText(*futures[i]), "unlucky");
        else
            EXPECT_EQ(futures[i]->value(), i * i);
        EXPECT_EQ(listeners[i].threads.at(0), std::this_thread::get_id());
    }
}

TEST_F(FutureTest, QueuedWorkKeepsTheFutureAlive) {
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::weak_ptr<Future<int>> watch = future;
    future->Process([gate] {
        gate.wait();
        return 4;
    });
    // Drops the test's own reference while the function still waits at the gate, so only the
    // queued work can be keeping the future alive.
    future.reset();
    EXPECT_FALSE(watch.expired());
    release.set_value();
    // Expiry is awaited with frames running, since a reference may still be held by work queued
    // for the main thread.
    ASSERT_TRUE(fixture.PumpUntil([&] { return watch.expired(); }));
}

TEST_F(FutureTest, FutureNotOwnedBySharedPointerCompletesOnlyOnTheMainThread) {
    Future<int> local;
    local.OnSuccess(listener.Success());
    local.Assign(2); // flushes at once, nothing to keep alive
    EXPECT_EQ(listener.seen, std::vector<std::string>{"success 2"});

    Future<int> other;
    // Work on another thread needs a shared reference to keep the future alive, and a future on
    // the stack has none to give. It is refused before the state changes.
    ExpectInvalidOperation([&] { other.Process([] { return 1; }); }, Texts::NotShared);
    EXPECT_EQ(other.state(), FutureState::Pending);
    std::string refused;
    OnOtherThread([&] {
        try {
            // Off the main thread the callbacks would have to be queued, which also needs a shared
            // reference, so even a plain Assign is refused here and the future stays Pending.
            other.Assign(3);
        } catch (const InvalidOperationError& e) {
            refused = e.what();
        }
    });
    EXPECT_EQ(refused, Texts::NotShared);
    EXPECT_EQ(other.state(), FutureState::Pending);
}

TEST(FutureWithoutDispatcher, CallbacksNeverRun) {
    TestSupport::WorldFixture fixture; // frames run, but nobody drains
    Listener listener;
    auto future = Future<int>::Create();
    future->OnSuccess(listener.Success());
    future->Process([] { return 5; });
    // The state is polled directly, because waiting for a callback would never end here.
    while (future->state() != FutureState::Success)
        std::this_thread::yield();
    // Without a dispatcher, even a late registration on the test's own thread does not run at
    // once.
    future->OnComplete(listener.Complete());
    fixture.Frames(10);
    EXPECT_EQ(future->value(), 5);
    EXPECT_TRUE(listener.seen.empty());
}

} // namespace
