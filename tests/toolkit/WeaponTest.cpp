/*
 * Checks firing, reloading and hit results of the weapon in hand, mostly by holding the space key
 * and stepping frames at 60 a second. Weapon events reach the tests in two ways: through hooks set
 * on the level, for counters and animation states, and through signals on the weapon itself.
 * Counts and timings assume the pistol the player starts with, which holds 12 rounds.
 */
#include "tests/toolkit/LevelFixture.h"

#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

using ToolkitTest::LevelFixture;
using ToolkitTest::LevelOf;

namespace {
// A long corridor with the player at one end facing +x and a Brute (it soaks many hits) at the other.
Toolkit::LevelData Corridor() {
    return LevelOf(
        {
            "############",
            "#P........E#",
            "############",
        },
        "Brute");
}

// The odd starting values cannot be mistaken for published counts, and writes tells a repeated
// publication from a single one.
struct Counters {
    int loaded = -99, reserve = -99, writes = 0;
    void Take(int l, int r) { loaded = l, reserve = r, ++writes; }
};
} // namespace

TEST(Weapon, FiringSpendsARoundAndPublishesBothCounters) {
    LevelFixture f(Corridor());
    Counters counters;
    f.level().weaponHooks().SetCounters(Toolkit::WeaponHooks::Counters::Bind(&counters, &Counters::Take));
    int fireSounds = 0;
    f.level().weaponHooks().SetFireStateEntered([&](Engine::Animator& a) {
        EXPECT_EQ(a.currentState, "Fire");
        ++fireSounds;
    });
    f.player().SetYaw(90);
    auto& pistol = *f.player().CurrentWeapon();
    int changes = 0;
    pistol.changed.Subscribe([&](Toolkit::Weapon&) { ++changes; });

    Engine::Input::SetKey("space", true);
    f.Frames(1);
    EXPECT_EQ(pistol.LoadedRounds(), 11);
    // One shot raises a single change signal, although the counters are published on every step.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fireSounds, 1);
    EXPECT_EQ(counters.loaded, 11);
    EXPECT_EQ(counters.reserve, 60);
    EXPECT_EQ(pistol.Hits(), 1);
    EXPECT_LT(f.enemy().HitPoints(), f.enemy().stats.hitPoints);

    // Three shots a second: holding the trigger for one more second fires three more.
    f.Frames(60);
    EXPECT_EQ(pistol.ShotsFired(), 4);
    EXPECT_EQ(counters.loaded, 8);
    // The first frame plus the 60 after it make 61.
    EXPECT_EQ(counters.writes, 61); // once at the end of every step
}

TEST(Weapon, ReloadMovesWhatFitsFromTheReserveAndSlamsWhenDone) {
    struct Case {
        int loaded, reserve, perReload, wantLoaded, wantReserve;
    };
    // A reload moves the smallest of the free room, the reserve and roundsPerReload. From 2 rounds
    // with 60 in reserve, the room of 10 decides, giving 12 and 50; with 4 in reserve all 4 go in,
    // giving 6 and 0; from empty with a limit of 5, the limit decides, giving 5 and 55; from 11,
    // one round fits.
    for (const Case c :
         {Case{2, 60, 12, 12, 50}, Case{2, 4, 12, 6, 0}, Case{0, 60, 5, 5, 55}, Case{11, 60, 12, 12, 59}}) {
        LevelFixture f(Corridor());
        int slams = 0;
        f.level().weaponHooks().SetReloadStateExited([&](Engine::Animator& a) {
            // The hook runs once the animator has already moved on, so it sees the new state and
            // not the one it left.
            EXPECT_EQ(a.currentState, "Idle");
            ++slams;
        });
        auto& w = *f.player().CurrentWeapon();
        w.SetLoadedRounds(c.loaded);
        w.SetReserveAmmo(c.reserve);
        w.roundsPerReload = c.perReload;
        ASSERT_TRUE(w.StartReload()) << c.loaded;
        EXPECT_EQ(w.GetState(), Toolkit::Weapon::State::Reloading);
        // Stops two frames short of the reload time; the four frames after that cross it, which
        // brackets the moment the rounds arrive.
        f.Frames(static_cast<int>(w.reloadTime * 60) - 2);
        EXPECT_EQ(w.LoadedRounds(), c.loaded) << "not before the reload time";
        f.Frames(4);
        EXPECT_EQ(w.LoadedRounds(), c.wantLoaded) << c.loaded << "/" << c.reserve;
        EXPECT_EQ(w.ReserveAmmo(), c.wantReserve);
        EXPECT_EQ(slams, 1);
        EXPECT_TRUE(w.IsReady());
    }
}

TEST(Weapon, NoReloadWhenFullOrWithoutReserve) {
    LevelFixture f(Corridor());
    auto& w = *f.player().CurrentWeapon();
    EXPECT_FALSE(w.StartReload()); // full
    w.SetLoadedRounds(3);
    w.SetReserveAmmo(0);
    EXPECT_FALSE(w.StartReload());
}

TEST(Weapon, AnEmptyMagazineReloadsByItselfAndAnEmptyWeaponStaysEmpty) {
    LevelFixture f(Corridor());
    auto& w = *f.player().CurrentWeapon();
    f.player().SetYaw(270); // at the wall, away from the enemy
    w.SetLoadedRounds(1);
    w.SetReserveAmmo(3);
    Engine::Input::SetKey("space", true);
    // The last round and the start of the reload fall in the same step, with no key pressed for
    // it.
    f.Frames(1);
    EXPECT_EQ(w.LoadedRounds(), 0);
    EXPECT_EQ(w.GetState(), Toolkit::Weapon::State::Reloading);
    f.Frames(90);
    // 3 reloaded, then fired off while the trigger stayed down.
    EXPECT_EQ(w.ReserveAmmo(), 0);
    f.Frames(120);
    EXPECT_EQ(w.LoadedRounds(), 0);
    // The one round loaded at first plus the 3 from the reserve. With nothing left to load, the
    // weapon must settle as ready and not stay in a reload.
    EXPECT_EQ(w.ShotsFired(), 4);
    EXPECT_TRUE(w.IsReady());
}

TEST(Weapon, ShotsStopAtTheFirstWall) {
    LevelFixture f(LevelOf({
        "#########",
        "#P..#..E#",
        "#########",
    }));
    f.player().SetYaw(90);
    Toolkit::Shot last;
    f.player().CurrentWeapon()->fired.Subscribe([&](Toolkit::Weapon&, const Toolkit::Shot& s) { last = s; });
    Engine::Input::SetKey("space", true);
    f.Frames(1);
    EXPECT_EQ(last.enemy, nullptr);
    // The wall is column 4 and cells are 1 unit wide, so its near face is at x = 4.
    EXPECT_NEAR(last.to.x, 4, 0.05f); // the wall's face
    EXPECT_EQ(f.enemy().HitPoints(), f.enemy().stats.hitPoints);
}
