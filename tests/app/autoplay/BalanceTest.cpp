// The shipped levels as the autoplay pilot plays them with the pistol every player starts with,
// and as a player fares who stands still at the start and never fires. (The bot's whole run, with
// its buying, is the acceptance test of the balance report.)
#include "app/automation/LevelDriver.h"
#include "app/autoplay/LevelPilot.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/level/GameController.h"
#include "tests/game/MenuFixture.h"
#include "toolkit/PlayerCharacter.h"

#include <gtest/gtest.h>

namespace {

struct Play {
    bool decided = false, won = false;
    double seconds = 0;
    float health = 0;
};

class Balance : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        LoadMenu();
    }

    // Plays level `n` from its start until it is decided or `limit` game seconds have passed; the
    // pilot is at the controls unless `idle`.
    Play PlayLevel(int n, bool idle, double limit, unsigned seed = 1) {
        Engine::Random::Seed(seed);
        const int scene = n + 1;
        Engine::KeyValueStore::SetInt("shownMsg" + std::to_string(scene), 1); // its message was read
        fx.world().LoadSceneNow(scene);
        LevelDriver driver;
        LevelPilot pilot;
        Play play;
        const double start = fx.world().gameTime();
        while (fx.world().gameTime() - start < limit) {
            Engine::Input::BeginFrame();
            if (!driver.Attach(fx.world())) break;
            GameController* controller = driver.Controller();
            if (controller->isGameover) {
                play.decided = true;
                play.won = controller->deadEnemies >= controller->totalEnemies && !driver.Player()->IsDead();
                break;
            }
            if (!idle) pilot.Step(fx.world(), driver, driver.State());
            fx.world().Step(1.0f / 60);
        }
        pilot.Release();
        play.seconds = fx.world().gameTime() - start;
        if (auto* player = driver.Player()) play.health = player->HitPoints();
        return play;
    }
};

} // namespace

TEST_F(Balance, ThePistolAloneWinsTheFirstLevelsAndLosesTheLastOnes) {
    ASSERT_EQ(Prefs::Instance()->SelectedWeapon(), 0);
    for (int n : {1, 2, 3}) {
        const Play p = PlayLevel(n, false, 300);
        EXPECT_TRUE(p.won) << "level " << n << " after " << p.seconds << " s, health " << p.health;
    }
    for (int n : {18, 19, 20}) {
        const Play p = PlayLevel(n, false, 300);
        EXPECT_TRUE(p.decided && !p.won)
            << "level " << n << " after " << p.seconds << " s, health " << p.health;
    }
}

// Patrols find a player who hides at the start, and once one enemy has seen or heard it the
// others come hunting.
TEST_F(Balance, FromLevelFiveAPlayerWhoStandsStillIsFoundAndKilledWithinNinetySeconds) {
    for (int n = 5; n <= 20; ++n) {
        const Play p = PlayLevel(n, true, 90);
        EXPECT_TRUE(p.decided && p.health < 1) << "level " << n << ": health " << p.health << " after 90 s";
    }
}
