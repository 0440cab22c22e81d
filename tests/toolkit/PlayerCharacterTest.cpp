/*
 * Drives a player in small walled rooms and checks weapon switching, damage and movement. Each
 * fixture builds a new world and releases all the keys it knows, so input left from one case does
 * not leak into the next. Weapon changes and walking take effect over stepped frames, 60 to the
 * second, so the tests set a key or call a method, step, and then look at the result. The weapon
 * numbers used here are positions in the catalogue, starting at 0.
 */
#include "tests/toolkit/LevelFixture.h"

#include "toolkit/WeaponStats.h"

#include <gtest/gtest.h>

using ToolkitTest::LevelFixture;
using ToolkitTest::LevelOf;
using WeaponState = Toolkit::Weapon::State;

namespace {
// The player stands in the middle, at cell (3, 2), with floor on every side.
Toolkit::LevelData Room() {
    return LevelOf({
        "#######",
        "#.....#",
        "#..P..#",
        "#.....#",
        "#######",
    });
}
} // namespace

TEST(PlayerCharacter, CarriesOneNamedWeaponPerCatalogueEntryInOrder) {
    LevelFixture f(Room());
    const auto& weaponTable = Toolkit::WeaponStats::All();
    // Has to hold before the loop, which uses the catalogue's size to index both the player's
    // weapons and the names.
    ASSERT_EQ(f.player().weaponObjects.size(), weaponTable.size());
    const char* names[] = {"Pistol", "Shotgun", "SMG", "AssaultRifle", "SniperRifle", "MachineGun"};
    for (std::size_t i = 0; i < weaponTable.size(); ++i) {
        EXPECT_EQ(f.player().weaponObjects[i]->Name(), names[i]);
        EXPECT_EQ(f.player().WeaponAt(static_cast<int>(i))->weaponNumber, static_cast<int>(i));
    }
    EXPECT_EQ(f.player().CurrentWeaponNumber(), 0);
    EXPECT_TRUE(f.player().CurrentWeapon()->IsReady());
    EXPECT_EQ(f.fixture.world().FindObject("Player/SniperRifle"), f.player().weaponObjects[4].Get());
}

TEST(PlayerCharacter, SwitchLowersTheCurrentWeaponThenRaisesTheNewOneAcrossFrames) {
    LevelFixture f(Room());
    auto& p = f.player();
    auto* pistol = p.WeaponAt(0);
    auto* rifle = p.WeaponAt(3);
    ASSERT_TRUE(p.SwitchWeapon(3, false, false));
    EXPECT_TRUE(p.IsSwitching());
    EXPECT_EQ(pistol->GetState(), WeaponState::Lowering);
    // 16 frames are about 0.27 seconds: enough to finish lowering the pistol, but not to finish
    // raising the rifle.
    f.Frames(16); // past the lowering time
    EXPECT_EQ(pistol->GetState(), WeaponState::Holstered);
    EXPECT_EQ(rifle->GetState(), WeaponState::Raising);
    EXPECT_EQ(p.CurrentWeaponNumber(), 3);
    f.Frames(16);
    EXPECT_TRUE(rifle->IsReady());
    EXPECT_FALSE(p.IsSwitching());

    // A throw lowers the rifle and raises nothing until the throw ends.
    ASSERT_TRUE(p.SwitchWeapon(3, true, false));
    f.Frames(20);
    EXPECT_EQ(rifle->GetState(), WeaponState::Holstered);
    EXPECT_FALSE(p.IsSwitching());
    // The rifle is already the current weapon, which a plain switch would refuse; the third
    // argument marks the end of a throw and lets the same number be raised again.
    ASSERT_TRUE(p.SwitchWeapon(3, false, true));
    EXPECT_EQ(rifle->GetState(), WeaponState::Raising) << "nothing to lower at the end of a throw";
    f.Frames(20);
    EXPECT_TRUE(rifle->IsReady());
}

TEST(PlayerCharacter, RefusesSwitchesToNothingToAnEmptyOrUncarriedWeaponAndToTheWeaponInHand) {
    LevelFixture f(Room());
    auto& p = f.player();
    // Weapon numbers run from 0 to 5, so -1 and 6 fall just outside on either side, and 0 is the
    // pistol already in hand.
    EXPECT_FALSE(p.SwitchWeapon(-1, false, false));
    EXPECT_FALSE(p.SwitchWeapon(6, false, false));
    EXPECT_FALSE(p.SwitchWeapon(0, false, false));
    // Both counts have to be zero for the weapon to be empty here; rounds left in reserve could
    // still be loaded.
    p.WeaponAt(2)->SetLoadedRounds(0);
    p.WeaponAt(2)->SetReserveAmmo(0);
    EXPECT_FALSE(p.SwitchWeapon(2, false, false));
    p.WeaponAt(3)->carried = false;
    EXPECT_FALSE(p.SwitchWeapon(3, false, false)) << "loaded, but not the player's";
    EXPECT_FALSE(p.IsSwitching());
    // Clears the handle to the weapon's object, so the slot exists but leads to nothing and the
    // switch has to cope with that.
    p.weaponObjects[1].Reset();
    EXPECT_FALSE(p.SwitchWeapon(1, false, false));
}

TEST(PlayerCharacter, NumberKeysSwitchAndTheWeaponInHandPublishesItsCounters) {
    LevelFixture f(Room());
    int loaded = -1, reserve = -1;
    f.level().weaponHooks().SetCounters([&](int l, int r) { loaded = l, reserve = r; });
    // Keys count from 1 and weapons from 0, so "5" selects weapon 4, the sniper rifle.
    Engine::Input::SetKey("5", true);
    f.Frames(1);
    EXPECT_TRUE(f.player().IsSwitching());
    EXPECT_EQ(loaded, 12) << "the pistol, while it is lowered";
    f.Frames(40);
    EXPECT_EQ(f.player().CurrentWeaponNumber(), 4);
    EXPECT_EQ(loaded, 5);
    EXPECT_EQ(reserve, 30);
}

TEST(PlayerCharacter, DamageStopsAtZeroAndNotWhileInvulnerable) {
    LevelFixture f(Room());
    auto& p = f.player();
    float taken = 0;
    // Adds up the damage reported to subscribers, which is what was really lost: 30, then 70 of
    // the final 500, makes 100. The blocked, negative and NaN calls add nothing.
    p.damaged.Subscribe([&](Toolkit::PlayerCharacter&, float d) { taken += d; });
    p.SetInvulnerable(true);
    p.ApplyDamage(30);
    EXPECT_EQ(p.HitPoints(), 100);
    p.SetInvulnerable(false);
    p.ApplyDamage(30);
    p.ApplyDamage(-5);
    p.ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p.HitPoints(), 70);
    p.ApplyDamage(500);
    EXPECT_EQ(p.HitPoints(), 0);
    EXPECT_TRUE(p.IsDead());
    EXPECT_EQ(taken, 100);
    // Death follows from the hit points and is not latched, so any positive amount brings the
    // player back.
    p.SetHitPoints(0.5f);
    EXPECT_FALSE(p.IsDead());
}

TEST(PlayerCharacter, WalksAndSprintsAtTheWalkersSpeedsAndTurnsWithTheKeys) {
    struct Case {
        const char* key;
        bool sprint;
        float dx, dz; // per second, with yaw 0
    };
    // 30 frames are half a second, so the expected distance is half the speed: 4 gives 2 units and
    // 6.5 gives 3.25. The room leaves at least 5 open cells each way, so no wall cuts a walk
    // short.
    for (const Case c : {Case{"w", false, 0, 4}, Case{"s", false, 0, -4}, Case{"d", false, 4, 0},
                         Case{"a", true, -6.5f, 0}, Case{"up", true, 0, 6.5f}}) {
        LevelFixture f(LevelOf({
            "###############",
            "#.............#",
            "#.............#",
            "#.............#",
            "#.............#",
            "#.............#",
            "#......P......#",
            "#.............#",
            "#.............#",
            "#.............#",
            "#.............#",
            "#.............#",
            "###############",
        }));
        auto& p = f.player();
        p.GetWalker().SetSprintActive(c.sprint);
        const auto start = p.Position();
        Engine::Input::SetKey(c.key, true);
        f.Frames(30);
        const auto moved = p.Position() - start;
        EXPECT_NEAR(moved.x, c.dx / 2, 0.15f) << c.key;
        EXPECT_NEAR(moved.y, c.dz / 2, 0.15f) << c.key;
    }
    LevelFixture f(Room());
    Engine::Input::SetKey("right", true);
    f.Frames(60);
    // One second of holding the key turns the player by about 150 degrees from yaw 0.
    EXPECT_NEAR(f.player().Yaw(), 150, 3);
}
