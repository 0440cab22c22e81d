/*
 * Checks that a run can be repeated: two plays with the same seed and keys must give identical
 * traces, and another seed a different one. Play resets the shared random generator and input
 * state before it builds its own world, so nothing carries over from the previous run.
 */
#include "tests/toolkit/LevelFixture.h"

#include "engine/core/Random.h"
#include "toolkit/LevelLoader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Plays the first shipped level for ten seconds with a fixed input script and writes down every
// body's place, the hit points and the rounds, frame by frame.
std::string Play(unsigned seed) {
    Engine::Random::Seed(seed);
    TestSupport::WorldFixture world;
    const auto level = Toolkit::LevelLoader::LoadLevel(1);
    if (!level) return "no level";
    ToolkitTest::LevelFixture::ReleaseInput();
    const auto objects = Toolkit::LevelBuilder::Build(world.world(), *level);
    // A stream prints floats with six significant digits by default, so smaller differences do not
    // show in the trace.
    std::ostringstream trace;
    for (int frame = 0; frame < 600; ++frame) {
        Engine::Input::BeginFrame();
        Engine::Input::SetKey("w", frame % 120 < 80);
        Engine::Input::SetKey("right", frame % 200 > 150);
        Engine::Input::SetKey("space", frame % 30 < 5);
        world.Frames(1);
        trace << frame << ' ' << objects.player->Position().x << ' ' << objects.player->Position().y << ' '
              << objects.player->Yaw() << ' ' << objects.player->HitPoints() << ' '
              << objects.player->CurrentWeapon()->LoadedRounds();
        for (const auto* e : objects.enemies)
            trace << ' ' << e->Position().x << ' ' << e->Position().y << ' ' << e->HitPoints();
        trace << '\n';
    }
    return trace.str();
}
} // namespace

TEST(Determinism, TheSameSeedAndInputPlayTheSameToTheFrame) {
    const std::string first = Play(42);
    // Without this stop, a missing level would give two equal "no level" strings and the next
    // check would pass with nothing played.
    ASSERT_NE(first, "no level");
    EXPECT_EQ(first, Play(42));
    EXPECT_NE(first, Play(43)) << "the seed reaches shot spread and enemy aim";
}
