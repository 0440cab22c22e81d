/*
 * Checks that trigger areas notice bodies entering them and that subscribers or the alert flag act
 * on it. The level data is filled in by hand before the fixture builds the world, because the
 * triggers and ledges are created from it at that point. The player is then walked or teleported
 * into the areas, and frames are stepped so that entries are detected.
 */
#include "tests/toolkit/LevelFixture.h"

#include "toolkit/BoxCollider.h"
#include "toolkit/TriggerVolume.h"

#include <gtest/gtest.h>

TEST(TriggerVolume, ReportsWhoEntersOnceAndALedgeBarrierBlocksOnlyWhenArmed) {
    auto level = ToolkitTest::LevelOf({
        "##########",
        "#P.......#",
        "##########",
    });
    level.triggers.push_back({"Gate", {{4, 1}, {4, 1}}});
    // The ledge's trigger is cell 6 and its barrier cell 3, behind the player by the time the
    // trigger is reached. The gate at cell 4 lies between them.
    level.ledges.push_back({{{6, 1}, {6, 1}}, {{3, 1}, {3, 1}}});
    ToolkitTest::LevelFixture f(level);
    ASSERT_EQ(f.objects.triggers.size(), 1u);
    ASSERT_EQ(f.objects.ledges.size(), 1u);
    EXPECT_EQ(f.fixture.world().FindObject("Triggers/Gate"), &f.objects.triggers[0]->gameObject());
    auto* barrier = f.objects.ledges[0].barrier;
    EXPECT_FALSE(barrier->Blocking());

    std::vector<std::string> entered;
    f.objects.triggers[0]->entered.Subscribe(
        [&](Toolkit::TriggerVolume&, Engine::GameObject& other) { entered.push_back(other.Name()); });
    // What the game's ledge component does: arm the barrier when anything enters.
    f.objects.ledges[0].trigger->entered.Subscribe(
        [&](Toolkit::TriggerVolume&, Engine::GameObject&) { barrier->SetEnabled(true); });

    f.player().SetYaw(90);
    Engine::Input::SetKey("w", true);
    // Two seconds at 4 units a second would cover 8 units from x = 1.5, enough to cross both
    // triggers and reach the end wall at x = 9.
    f.Frames(120);
    // The player spends many frames inside the gate, yet one entry is recorded.
    EXPECT_EQ(entered, std::vector<std::string>{"Player"});
    EXPECT_TRUE(barrier->Blocking());
    // Back the way it came: the barrier cell (3, 1) now stops it at x = 4.
    f.player().SetYaw(270);
    f.Frames(180);
    EXPECT_NEAR(f.player().Position().x, 4 + f.player().GetWalker().radius, 0.02f);
    EXPECT_EQ(entered.size(), 2u) << "walking back in through the gate enters it again";
}

TEST(TriggerVolume, AnAlertingTriggerWakesTheEnemiesInItsAreaWhenThePlayerStepsIn) {
    auto level = ToolkitTest::LevelOf({
        "##########",
        "#P.......#",
        "#######..#",
        "#.......##",
        "#E########",
    });
    // The last value is the alert flag. The area covers rows 3 and 4, which includes the enemy's
    // cell (1, 4).
    level.triggers.push_back({"Ambush", {{1, 3}, {7, 4}}, true});
    level.triggers.push_back({"Door", {{4, 1}, {4, 1}}, false});
    ToolkitTest::LevelFixture f(level);
    auto& enemy = f.enemy();
    // Entering a plain trigger wakes nobody.
    f.player().Teleport({4.5f, 1.5f});
    f.Frames(5);
    EXPECT_EQ(enemy.GetState(), Toolkit::Enemy::State::Idle);
    // In the ambush area, out of the enemy's sight, the player's body wakes it.
    f.player().Teleport({7.5f, 3.5f});
    // Must hold for the test to mean anything: with a clear view the enemy could wake by sight and
    // not through the trigger.
    ASSERT_FALSE(f.level().Map().HasLineOfSight(enemy.Position(), f.player().Position()));
    f.Frames(1);
    EXPECT_EQ(enemy.GetState(), Toolkit::Enemy::State::Chasing);
}
