/*
 * Checks when calls scheduled on a component run, in which order, and what stops them. A test
 * schedules notes through Invoke, moves the world on in frames of 0.1 seconds, and reads the order
 * of execution from the shared list of names. Game time drives the delays, so the time scale
 * matters, while disabling the component does not.
 */
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class Host : public Component {};

class DelayedCalls : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    // Must stand before host, whose initializer already needs the world, and after calls, so that
    // the world is gone before the list its pending notes write to.
    TestSupport::WorldFixture fx;
    World& world() { return fx.world(); }
    Host& host = world().CreateObject("Host").AddComponent<Host>();
    void Frames(int n) { fx.Frames(n, 0.1f); }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(DelayedCalls, RunAfterTheirDelayInGameTimeEarliestFirst) {
    host.Invoke(Note("late"), 0.35f);
    host.Invoke(Note("early"), 0.15f);
    host.Invoke(Note("early too"), 0.15f);
    host.Invoke(Note("now"), 0);
    EXPECT_TRUE(host.IsInvoking());
    // Game time reaches 0.1, 0.2, 0.3 and 0.4 over the four frames: the delays of 0.15 fall due in
    // the second, nothing in the third, and 0.35 in the fourth.
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "early", "early too"}))
        << "equal delays keep their order";
    Frames(1);
    EXPECT_EQ(calls.size(), 3u);
    Frames(1);
    EXPECT_EQ(calls.back(), "late");
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(DelayedCalls, StandStillWhileTheTimeScaleIsZero) {
    host.Invoke(Note("fired"), 0.2f);
    Time::SetTimeScale(0);
    // At the normal scale 50 frames would be 5 seconds, far beyond the delay of 0.2.
    Frames(50);
    EXPECT_TRUE(calls.empty());
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayedCalls, AreDroppedWithTheirComponentOrWhenCancelled) {
    auto& other = world().CreateObject("Other").AddComponent<Host>();
    other.Invoke(Note("other"), 0.1f);
    host.Invoke(Note("host"), 0.1f);
    world().DestroyImmediate(&other.gameObject());
    host.CancelInvokes();
    // Both delays of 0.1 would have passed by now, so silence means both calls were dropped.
    Frames(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayedCalls, GoOnWhileTheComponentIsDisabledOrItsObjectInactive) {
    host.Invoke(Note("disabled"), 0.1f);
    host.SetEnabled(false);
    auto& other = world().CreateObject("Other").AddComponent<Host>();
    other.Invoke(Note("inactive"), 0.1f);
    other.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DelayedCalls, ACallMayCancelOthersThatAreDueInTheSameFrame) {
    auto& other = world().CreateObject("Other").AddComponent<Host>();
    // Both calls are due in the first frame, but 0.05 comes before 0.1, so the cancelling one runs
    // first. A list of due calls fixed beforehand would still run the other.
    host.Invoke([&] { other.CancelInvokes(); }, 0.05f);
    other.Invoke(Note("cancelled"), 0.1f);
    Frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayedCalls, ACallThatSchedulesItselfWithNoDelayRunsOncePerFrame) {
    int runs = 0;
    // The function captures itself by reference, so this variable has to outlive the frames that
    // run it.
    std::function<void()> again = [&] {
        ++runs;
        host.Invoke(again, 0);
    };
    host.Invoke(again, 0);
    // A rescheduled call has to wait for the next frame; running it in the same one would never
    // come to an end.
    Frames(3);
    EXPECT_EQ(runs, 3);
}

TEST_F(DelayedCalls, AFailingCallIsLoggedAndTheOthersRun) {
    host.Invoke([] { throw std::runtime_error("bad call"); }, 0);
    host.Invoke(Note("after"), 0);
    Frames(1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Exception in a delayed call: bad call"));
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
}

TEST_F(DelayedCalls, ANegativeOrBrokenDelayMeansNextPossibleMoment) {
    host.Invoke(Note("negative"), -5);
    // NaN compares false with every number, so as a due time it could neither be sorted nor
    // recognised as reached.
    host.Invoke(Note("nan"), std::numeric_limits<float>::quiet_NaN());
    Frames(1);
    EXPECT_EQ(calls.size(), 2u);
}

} // namespace
