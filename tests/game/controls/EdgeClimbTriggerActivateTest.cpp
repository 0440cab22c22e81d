#include "game/controls/EdgeClimbTriggerActivate.h"

#include "game/scenes/LevelControls.h"
#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

namespace {

// A corridor with a ledge: the barrier at x = 2, the trigger at the top of the ledge at x = 4.
Toolkit::LevelData CorridorWithALedge() {
    auto level = ToolkitTest::LevelOf({
        "#######",
        "#P....#",
        "#######",
    });
    level.ledges.push_back({{{4, 1}, {4, 1}}, {{2, 1}, {2, 1}}});
    return level;
}

TEST(EdgeClimbTriggerActivate, ClimbingTheLedgeArmsItsBarrierForGood) {
    ToolkitTest::LevelFixture f(CorridorWithALedge());
    AddLedgeClimbTriggers(f.objects);
    auto* barrier = f.objects.ledges.at(0).barrier;
    EXPECT_EQ(f.objects.ledges[0].trigger->GetComponent<EdgeClimbTriggerActivate>()->triggerToActivate.Get(),
              barrier);
    EXPECT_FALSE(barrier->enabled());

    f.player().SetYaw(90); // along +x, through the open barrier onto the ledge
    Engine::Input::SetKey("w", true);
    f.Frames(120);
    Engine::Input::SetKey("w", false);
    EXPECT_GT(f.player().Position().x, 4);
    EXPECT_TRUE(barrier->enabled());
    EXPECT_TRUE(barrier->Blocking());

    Engine::Input::SetKey("s", true); // back toward the start: the barrier stops the player
    f.Frames(180);
    EXPECT_NEAR(f.player().Position().x, 3 + f.player().GetWalker().radius, 0.05f);
    EXPECT_TRUE(barrier->enabled());
}

TEST(EdgeClimbTriggerActivate, WithoutATriggerVolumeItSaysSoAndDoesNothing) {
    TestSupport::WorldFixture fx;
    fx.world().CreateObject("Ledge").AddComponent<EdgeClimbTriggerActivate>();
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning).size(), 1u);
}

} // namespace
