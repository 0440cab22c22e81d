/*
 * Coroutines are started on a component and then driven by stepping the world frame by frame, and
 * the int or journal they write to shows how far each one got. `StartRoutine` runs a routine up to
 * its first wait, and later frames resume it once that wait is over. The waits are tested first,
 * then the ways a routine ends: with its component or object, by an exception, or by its own hand.
 * The coroutines write through references, so the variables behind them must outlive the last
 * resumption.
 */
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Engine;
using EngineTests::Journal;
using EngineTests::Recorder;

namespace {

class Host : public Component {};

class Routines : public ::testing::Test {
protected:
    Journal journal;
    TestSupport::WorldFixture fx;
    World& world() { return fx.world(); }
    // Members are set up in order of declaration and torn down in reverse: `host` needs `fx` to
    // exist already, and `journal` outlives the world whose Recorders point to it.
    Host& host = world().CreateObject("Host").AddComponent<Host>();
    void Frames(int n, float delta = 0.1f) { fx.Frames(n, delta); }
};

Routine WaitGame(int& stage, float seconds) {
    stage = 1;
    co_await WaitSeconds{seconds};
    stage = 2;
}

Routine WaitReal(int& stage, float seconds) {
    stage = 1;
    co_await WaitRealSeconds{seconds};
    stage = 2;
}

TEST_F(Routines, RunAtOnceUpToTheirFirstWait) {
    int stage = 0;
    host.StartRoutine(WaitGame(stage, 1));
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(world().RoutineCount(), 1u);
}

TEST_F(Routines, WaitGameAndRealSecondsUnderTheTimeScale) {
    struct Case {
        const char* what;
        bool real;
        float timeScale;
        int framesUntilDone; // frames of 0.1 s real time for a 0.5 s wait
    };
    // Half speed adds 0.05 s of game time per 0.1 s frame, so 0.5 s takes 10 frames; real-time
    // waits ignore the scale and take 5 even at 0. The loop also checks the frame before, so a
    // wait that ends early fails too.
    const Case cases[] = {
        {"game seconds", false, 1, 5},
        {"game seconds at half speed", false, 0.5f, 10},
        {"real seconds at half speed", true, 0.5f, 5},
        {"real seconds with time frozen", true, 0, 5},
    };
    for (const auto& c : cases) {
        world().SetTimeScale(c.timeScale);
        int stage = 0;
        host.StartRoutine(c.real ? WaitReal(stage, 0.5f) : WaitGame(stage, 0.5f));
        Frames(c.framesUntilDone - 1);
        EXPECT_EQ(stage, 1) << c.what;
        Frames(1);
        EXPECT_EQ(stage, 2) << c.what;
    }
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeWaits) {
    int stage = 0;
    host.StartRoutine(WaitGame(stage, 0.2f));
    // The 100 frozen frames add nothing to the wait; once the scale is 1 again, its 0.2 s take the
    // full two frames.
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_EQ(stage, 1);
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(stage, 2);
}

Routine FrameWaits(Journal& journal) {
    journal.push_back("started");
    co_await NextFrame{};
    journal.push_back("next frame " + std::to_string(Time::frameCount()));
    co_await WaitEndOfFrame{};
    journal.push_back("end of frame " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    journal.push_back("next frame " + std::to_string(Time::frameCount()));
}

TEST_F(Routines, NextFrameAndEndOfFrame) {
    auto& recorder = world().CreateObject("R").AddComponent<Recorder>(journal);
    Frames(1);
    journal.clear();
    // The hook runs after "Update:R" is noted, and the routine starts at once inside it, so
    // "started" comes directly after. From then on `NextFrame` resumes between Update and
    // LateUpdate, and `WaitEndOfFrame` after LateUpdate.
    recorder.onUpdate = [&](Recorder& self) {
        if (Time::frameCount() == 1) self.StartRoutine(FrameWaits(journal));
    };
    Frames(3);
    EXPECT_EQ(journal, (Journal{"Update:R", "started", "LateUpdate:R",                        // frame 1
                                "Update:R", "next frame 2", "LateUpdate:R", "end of frame 2", // frame 2
                                "Update:R", "next frame 3", "LateUpdate:R"}));                // frame 3
}

Routine Until(bool& flag, int& stage) {
    stage = 1;
    co_await WaitUntil{[&] { return flag; }};
    stage = 2;
}

TEST_F(Routines, WaitForACondition) {
    bool flag = false;
    int stage = 0;
    host.StartRoutine(Until(flag, stage));
    Frames(5);
    EXPECT_EQ(stage, 1);
    flag = true;
    Frames(1);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(world().RoutineCount(), 0u);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(Routines, EndWithTheirComponentOrItsDeactivatedObjectButNotWithADisabledComponent) {
    struct Case {
        const char* what;
        std::function<void(Host&)> act;
        int ticksAfter; // ticks after three more frames; two before, as one started before any frame
    };
    const Case cases[] = {
        {"component disabled", [](Host& h) { h.SetEnabled(false); }, 5},
        {"object deactivated", [](Host& h) { h.gameObject().SetActive(false); }, 2},
        {"parent deactivated",
         [](Host& h) {
             auto& parent = h.gameObject().world().CreateObject("Parent");
             h.gameObject().SetParent(&parent);
             parent.SetActive(false);
         },
         2},
        // Deferred: the routine still runs in the frame at whose end the component goes.
        {"component destroyed", [](Host& h) { h.gameObject().world().Destroy(&h); }, 3},
        {"object destroyed at once",
         [](Host& h) { h.gameObject().world().DestroyImmediate(&h.gameObject()); }, 2},
    };
    for (const auto& c : cases) {
        auto& h = world().CreateObject(c.what).AddComponent<Host>();
        // Some cases destroy the component and leave `h` dangling; the Ref reads empty then, so
        // the clean-up can tell.
        const Ref<Host> ref(&h);
        int ticks = 0;
        // The start gives the first tick. A `NextFrame` awaited between frames lets the first
        // frame pass, so two frames bring `ticks` to 2, and three more bring it to 5 if the
        // routine lives on.
        h.StartRoutine(Forever(ticks));
        Frames(2);
        EXPECT_EQ(ticks, 2) << c.what;
        c.act(h);
        Frames(3);
        EXPECT_EQ(ticks, c.ticksAfter) << c.what;
        if (ref) ref->StopAllRoutines(); // `ticks` goes out of scope
    }
}

TEST_F(Routines, ReactivatingTheObjectDoesNotRestartThem) {
    int ticks = 0;
    host.StartRoutine(Forever(ticks));
    host.gameObject().SetActive(false);
    host.gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world().RoutineCount(), 0u);
}

TEST_F(Routines, StopByIdAndStopAll) {
    int a = 0, b = 0, c = 0;
    const RoutineId first = host.StartRoutine(Forever(a));
    host.StartRoutine(Forever(b));
    world().CreateObject("Other").AddComponent<Host>().StartRoutine(Forever(c));
    // Stopped before any frame, the first routine leaves `a` at the tick of its start.
    // `StopAllRoutines` below reaches only this component's routines, so the one on Other goes on
    // to 3.
    host.StopRoutine(first);
    Frames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    host.StopAllRoutines();
    Frames(1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
}

Routine Throws(int& stage) {
    stage = 1;
    co_await NextFrame{};
    stage = 2;
    throw std::runtime_error("broken routine");
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnErrorLineAndTheFrameGoesOn) {
    int stage = 0, ticks = 0;
    host.StartRoutine(Throws(stage));
    host.StartRoutine(Forever(ticks));
    Frames(2);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Exception in a routine: broken routine"));
    EXPECT_EQ(world().RoutineCount(), 1u);
}

TEST_F(Routines, AFailingConditionEndsTheRoutine) {
    int stage = 0;
    // The lambda captures nothing and takes `s` as a parameter: parameters are kept in the
    // coroutine's frame, while captures stay in the lambda object, which a suspended routine does
    // not keep alive.
    auto routine = [](int& s) -> Routine {
        s = 1;
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }};
        s = 2;
    };
    host.StartRoutine(routine(stage));
    Frames(2);
    EXPECT_EQ(stage, 1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Exception in a routine's condition: bad condition"));
    EXPECT_EQ(world().RoutineCount(), 0u);
}

// A routine that ends its own life while it runs: its frame must not be freed under it.
Routine SelfEnding(World& world, Host& host, int how, int& after) {
    co_await NextFrame{};
    switch (how) {
    case 0:
        host.StopAllRoutines();
        break;
    case 1:
        world.DestroyImmediate(&host.gameObject());
        break;
    case 2:
        host.gameObject().SetActive(false);
        break;
    case 3:
        world.DestroyImmediate(&host);
        break;
    }
    ++after; // still running on its own frame
    co_await NextFrame{};
    ++after; // never reached
}

TEST_F(Routines, ARoutineMayStopOrDestroyItsOwnComponent) {
    for (int how = 0; how < 4; ++how) {
        auto& h = world().CreateObject("Self" + std::to_string(how)).AddComponent<Host>();
        int after = 0;
        // `h` may dangle once the frames have run, so it is not touched again. An `after` of 0
        // would mean that the routine was cut off at the switch, 2 that it was resumed after its
        // end.
        h.StartRoutine(SelfEnding(world(), h, how, after));
        Frames(3);
        EXPECT_EQ(after, 1) << how;
    }
    EXPECT_EQ(world().RoutineCount(), 0u);
}

Routine StopsInFirstRun(Host& host, int& after) {
    host.StopAllRoutines();
    ++after;
    co_await NextFrame{};
    ++after;
}

TEST_F(Routines, ARoutineMayStopItselfBeforeItsFirstWait) {
    int after = 0;
    // The result is false because the routine was over before `StartRoutine` returned; the code up
    // to its first wait still ran, hence the 1 in `after`.
    EXPECT_FALSE(host.StartRoutine(StopsInFirstRun(host, after)));
    Frames(2);
    EXPECT_EQ(after, 1);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    int stage = 0;
    host.gameObject().SetActive(false);
    EXPECT_FALSE(host.StartRoutine(WaitGame(stage, 1)));
    // `WaitGame` was called before the refusal, but the call only creates the coroutine; its body
    // waits for `StartRoutine`.
    EXPECT_EQ(stage, 0);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning, "Routine not started: Host is inactive or destroyed"));
}

Routine Nested(Host& host, Journal& journal) {
    journal.push_back("outer begins");
    // Lives in the outer routine's frame across its wait, so the inner one can still write to it.
    int inner = 0;
    // Even a wait of 0 seconds suspends, so the inner routine is at stage 1 on return and at stage
    // 2 by the time the outer one resumes.
    host.StartRoutine(WaitGame(inner, 0));
    journal.push_back("inner at stage " + std::to_string(inner));
    co_await NextFrame{};
    journal.push_back("inner at stage " + std::to_string(inner));
}

TEST_F(Routines, ARoutineMayStartAnother) {
    host.StartRoutine(Nested(host, journal));
    Frames(2);
    EXPECT_EQ(journal, (Journal{"outer begins", "inner at stage 1", "inner at stage 2"}));
}

} // namespace
