// Every shipped level is played by a plain bot: with the weapons a player can have bought by then
// it is won; the last levels cannot be won with the starting pistol.
#include "tests/toolkit/LevelFixture.h"
#include "tests/toolkit/SimpleBot.h"

#include "engine/core/Random.h"
#include "toolkit/LevelLoader.h"
#include "toolkit/WeaponStats.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {
struct Outcome {
    bool won = false;
    float seconds = 0, health = 0;
    int kills = 0, enemies = 0, shots = 0, hits = 0;
    const char* end = "";
};

Outcome PlayLevel(int number, int weaponNumber, unsigned seed = 1) {
    Engine::Random::Seed(seed);
    TestSupport::WorldFixture world;
    ToolkitTest::LevelFixture::ReleaseInput();
    const auto level = Toolkit::LevelLoader::LoadLevel(number);
    Outcome out;
    if (!level) return out;
    const auto objects = Toolkit::LevelBuilder::Build(world.world(), *level);
    objects.player->Equip(weaponNumber);
    ToolkitTest::SimpleBot bot(objects);
    out.enemies = static_cast<int>(objects.enemies.size());
    const int limit = 60 * 60 * 5;
    int frame = 0;
    for (; frame < limit; ++frame) {
        Engine::Input::BeginFrame();
        bot.Drive();
        world.Frames(1);
        const auto* w = objects.player->CurrentWeapon();
        if (objects.player->IsDead()) {
            out.end = "dead";
            break;
        }
        if (objects.world->LiveEnemyCount() == 0) {
            out.won = true;
            out.end = "won";
            break;
        }
        if (w->LoadedRounds() <= 0 && w->ReserveAmmo() <= 0) {
            out.end = "out of ammo";
            break;
        }
    }
    if (frame == limit) out.end = "time";
    const auto* w = objects.player->CurrentWeapon();
    out.seconds = frame / 60.0f;
    out.health = objects.player->HitPoints();
    out.kills = out.enemies - objects.world->LiveEnemyCount();
    out.shots = w->ShotsFired();
    out.hits = w->Hits();
    return out;
}
} // namespace

// Weapon numbers: 0 the pistol every player owns, 3 the assault rifle a player can afford by the
// middle of the game.
class Balance : public ::testing::TestWithParam<int> {};

TEST_P(Balance, WonWithTheAssaultRifle) {
    const auto o = PlayLevel(GetParam(), 3);
    EXPECT_TRUE(o.won) << "level " << GetParam() << ": " << o.end << " after " << o.seconds << " s, kills "
                       << o.kills << "/" << o.enemies;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Balance, ::testing::Range(1, 21));

TEST(Balance, TheFirstLevelsAreWonWithThePistolAndTheLastOnesAreNot) {
    for (int n : {1, 2, 3})
        EXPECT_TRUE(PlayLevel(n, 0).won) << n;
    for (int n : {19, 20}) {
        const auto o = PlayLevel(n, 0);
        EXPECT_FALSE(o.won) << n;
        EXPECT_STREQ(o.end, "out of ammo") << n;
    }
}
