/*
 * Checks which time scales a world accepts and how an accepted one stretches game time.
 */
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

TEST(TimeScale, TakesZeroAndUpAndRefusesWhatWouldBreakGameTime) {
    TestSupport::WorldFixture fx;
    World& world = fx.world();
    struct Case {
        float scale;
        bool taken;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{0.5f, true}, {-1, false}, {std::numeric_limits<float>::quiet_NaN(), false},
                          {inf, false}, {0, true},   {-0.0f, true},
                          {3, true}};
    // The scale last accepted, 1 at first; after a refused value the world must still report it.
    // Negative zero is accepted and compares equal to 0.
    float expected = 1;
    for (const auto& c : cases) {
        fx.log->Clear();
        EXPECT_EQ(world.SetTimeScale(c.scale), c.taken) << c.scale;
        if (c.taken) expected = c.scale;
        EXPECT_EQ(world.timeScale(), expected) << c.scale;
        EXPECT_EQ(fx.log->Texts(LogLevel::Warning).size(), c.taken ? 0u : 1u) << c.scale;
    }
    const double before = world.gameTime();
    // Set through Time, the scale reaches this world: a frame of 0.25 s at scale 2 adds 0.5 s of
    // game time, and the unscaled step stays 0.25.
    Time::SetTimeScale(2);
    fx.Frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(world.gameTime() - before, 0.5);
    EXPECT_DOUBLE_EQ(world.deltaTime(), 0.5);
    EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), 0.25f);
}
