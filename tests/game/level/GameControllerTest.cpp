// The level controller in a real level scene: toolkit world, HUD and panels, with a map small
// enough to read (cells 1 unit wide) and the profile and audio players of the bootstrap.
#include "game/level/GameController.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/input/Input.h"
#include "game/WeaponsInfo.h"
#include "game/audio/MusicController.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuNew.h"
#include "game/minimap/MapMarker.h"
#include "game/scenes/LevelScenes.h"
#include "tests/framework/ads/AdsFixture.h"
#include "tests/game/MenuFixture.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelData.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/Weapon.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Builds level data from a text map: '#' becomes a wall, 'P' the player's start and 'E' a Grunt,
// while other characters leave the cell as it is. The first string is z = 0 and the column is x,
// so the P of kQuietLevel gives the start {1, 1}. The width comes from the first row and indexes
// all of them, so there must be at least one row and none may be shorter than the first.
Toolkit::LevelData LevelOf(const std::vector<std::string>& rows, int reward = 250) {
    Toolkit::LevelData level;
    level.name = "test";
    level.number = 3;
    level.winReward = reward;
    level.map = Toolkit::GridMap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
    for (int z = 0; z < level.map.Height(); ++z)
        for (int x = 0; x < level.map.Width(); ++x) {
            const char c = rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)];
            if (c == '#') level.map.SetCell(x, z, Toolkit::CellKind::Wall, 1);
            if (c == 'P') level.playerStart = {x, z};
            if (c == 'E') level.enemies.push_back({{x, z}, "Grunt", 1, 0});
        }
    return level;
}

// Two enemies behind a wall: they never see the player, so nothing happens unless a test acts.
const std::vector<std::string> kQuietLevel = {
    "##########", //
    "#P.......#", //
    "##########", //
    "#.E....E.#", //
    "##########",
};

// The stored keys use this number too: shownMsg4 is set before opening and complete4 is read after
// a win.
constexpr int kLevelScene = 4; // level 3

class GameControllerTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Tests set up the profile and tap through the shop before they open the level, so the
        // menu has to be there first.
        LoadMenu();
    }

    // Opens the level as the menu would, with its target message already seen.
    void Open(std::function<void(Engine::World&)> afterBuild = {}) {
        Engine::KeyValueStore::SetInt("shownMsg" + std::to_string(kLevelScene), 1);
        // This takes the level number, 3, while the scene is registered and loaded under 4.
        LevelSelection::selectedLvlIdx = 3;
        // The hook runs after the level is built and before its first frame, in time to change
        // objects the controller will look up. It is captured by value because the scene can be
        // built again after Open has returned, as Restart does.
        fx.world().RegisterScene(kLevelScene, "Level3", [afterBuild](Engine::World& w) {
            BuildLevelScene(w, LevelOf(kQuietLevel));
            if (afterBuild) afterBuild(w);
        });
        fx.world().LoadScene(kLevelScene);
        fx.Frames(1);
        // Each Open builds a new level, so both pointers are fetched again; those of an earlier
        // level must not be used any more.
        controller = GameController::Instance();
        ASSERT_NE(controller, nullptr);
        player = controller->playerComponent.Get();
        ASSERT_NE(player, nullptr);
    }
    void KillAllEnemies() {
        // The damage goes straight to the enemies the controller lists, as the wall keeps the
        // player away from them. No frame runs here, so the caller has to run one before the
        // controller reacts.
        for (auto& enemy : controller->npcAIs)
            enemy->ApplyDamage(1000);
    }
    // A panel that is active itself but sits under a hidden parent counts as not shown.
    bool Shown(const Engine::Ref<Engine::GameObject>& panel) { return panel->ActiveInHierarchy(); }
    bool Logged(const std::string& text) { return fx.log->Contains(text); }

    GameController* controller = nullptr;
    Toolkit::PlayerCharacter* player = nullptr;
};

constexpr Engine::Color kRed{1, 0, 0, 1};
constexpr Engine::Color kWhite{1, 1, 1, 1};
constexpr Engine::Color kMagenta{1, 0, 1, 1};

} // namespace

TEST_F(GameControllerTest, ArmsThePlayerWithTheShopsWeapon) {
    Prefs::Instance()->SetSelectedWeapon(1); // the catalogue's Shotgun: 6 rounds, 24 reserve, 45, 0.12
    Open();
    auto* shotgun = controller->FindWeapon("Shotgun");
    ASSERT_NE(shotgun, nullptr);
    EXPECT_EQ(shotgun->LoadedRounds(), 6);
    EXPECT_EQ(shotgun->roundsPerMagazine, 6);
    EXPECT_EQ(shotgun->roundsPerReload, 6);
    // The reserve stays at the full 24: the 6 loaded rounds are not taken out of it.
    EXPECT_EQ(shotgun->ReserveAmmo(), 24);
    EXPECT_EQ(shotgun->damage, 45);
    EXPECT_FLOAT_EQ(shotgun->spread, 0.12f);
    EXPECT_EQ(controller->totalEnemies, 2);
    // The ammunition is set within the first frame, but the player is given a second to have the
    // weapon in hand.
    fx.Seconds(1);
    EXPECT_EQ(player->CurrentWeapon(), shotgun);
    EXPECT_EQ(controller->ammo_bulletsText->text, "6 \\ 24");
}

// Bought in the shop: the SMG (2) and the sniper rifle (4). Only those and the pistol answer
// their number keys in the level, each armed from the catalogue; the others stay out of reach.
TEST_F(GameControllerTest, OnlyTheWeaponsTheProfileOwnsCanBeSelected) {
    auto* catalogue = WeaponsInfo::Load();
    // The cash covers exactly these two purchases, so the second one fails if the first costs more
    // than its catalogue price.
    Prefs::Instance()->SetCurrentCash(catalogue->weapons[2]->price + catalogue->weapons[4]->price);
    Tap("Menu/MainPanel/Weapons");
    fx.Frames(1);
    for (const char* weapon : {"Menu/Shop/Weapon2", "Menu/Shop/Weapon4"}) {
        Tap(weapon);
        Tap("Menu/Shop/Buy");
    }
    ASSERT_TRUE(Prefs::Instance()->HasWeapon(2) && Prefs::Instance()->HasWeapon(4));
    Open();
    fx.Seconds(1);
    std::vector<int> selectable;
    for (int number = 0; number < 6; ++number) {
        // Keys count from 1 and weapons from 0, so key "3" asks for weapon 2.
        const std::string key = std::to_string(number + 1);
        Engine::Input::SetKey(key, true);
        fx.Frames(1);
        Engine::Input::SetKey(key, false);
        fx.Seconds(1);
        // A refused key leaves the current weapon in hand and the numbers differ: after key "4"
        // the player still holds weapon 2, so 3 is not recorded.
        if (player->CurrentWeaponNumber() == number) selectable.push_back(number);
    }
    EXPECT_EQ(selectable, (std::vector<int>{0, 2, 4}));
    const ::Weapon& sniper = *catalogue->weapons[4];
    auto* rifle = player->WeaponAt(4);
    EXPECT_EQ(rifle->LoadedRounds(), sniper.magazineSize);
    EXPECT_EQ(rifle->ReserveAmmo(), sniper.ammo);
    EXPECT_EQ(rifle->damage, static_cast<int>(sniper.damage));
    EXPECT_FLOAT_EQ(rifle->spread, sniper.inaccuracy);
}

TEST_F(GameControllerTest, KeepsTheToolkitsWeaponWhenNoneIsNamedLikeTheShopsChoice) {
    Prefs::Instance()->SetSelectedWeapon(1);
    // Renamed before the first frame, so the lookup by the catalogue's name finds nothing.
    Open([](Engine::World& w) { w.FindObject("Player/Shotgun")->SetName("Boomstick"); });
    EXPECT_EQ(controller->FindWeapon("Shotgun"), nullptr);
    fx.Seconds(1);
    EXPECT_EQ(player->CurrentWeaponNumber(), 0) << "the toolkit's own choice stays";
    EXPECT_EQ(controller->ammo_bulletsText->text, "12 \\ 60");
}

TEST_F(GameControllerTest, HudShowsCountersWithTheColoursOfTheReserve) {
    Open();
    struct Case {
        int loaded, reserve;
        const char* text;
        Engine::Color colour;
    };
    const Engine::Color yellow = {1, 0.92f, 0.016f, 1};
    // With 12 rounds loaded, the reserve alone moves the colour from red at 10 through yellow at
    // 15 to white at 21. The exact limits lie between these values and are not fixed by this test.
    const std::vector<Case> cases = {{0, 5, "0 \\ 5", kRed},
                                     {12, 10, "12 \\ 10", kRed},
                                     {12, 15, "12 \\ 15", yellow},
                                     {12, 21, "12 \\ 21", kWhite}};
    auto* pistol = player->CurrentWeapon();
    for (const auto& c : cases) {
        pistol->SetLoadedRounds(c.loaded);
        pistol->SetReserveAmmo(c.reserve);
        fx.Frames(1);
        EXPECT_EQ(controller->ammo_bulletsText->text, c.text);
        EXPECT_EQ(controller->ammo_bulletsText->color, c.colour) << c.text;
    }
    EXPECT_FALSE(controller->isGameover) << "an empty magazine with reserve left ends nothing";
    // The fallen come first and the total second; nobody has been killed yet.
    EXPECT_EQ(controller->enemiesText->text, "0 \\ 2");
    EXPECT_EQ(controller->healthText->text, "100");
}

TEST_F(GameControllerTest, DeathEndsTheLevelWithTheGameOverPanelTwoSecondsLater) {
    Open();
    // Half a hit point already counts as dead, and the HUD shows it as 0.
    player->SetHitPoints(0.5f);
    fx.Frames(1);
    EXPECT_TRUE(controller->isGameover);
    EXPECT_EQ(controller->gameOverText->text, "YOU ARE DEAD");
    EXPECT_EQ(controller->healthText->text, "0");
    EXPECT_EQ(controller->healthText->color, kRed);
    // The level ended in the frame above. 1.9 s stays short of the two-second delay, and the 0.2 s
    // that follow bring it to 2.1 s.
    fx.Seconds(1.9f);
    EXPECT_FALSE(Shown(controller->gameOver));
    fx.Seconds(0.2f);
    EXPECT_TRUE(Shown(controller->gameOver));
    EXPECT_FALSE(Shown(controller->HUD));
    // A kill afterwards changes nothing: the level ends once.
    KillAllEnemies();
    // Long enough for a win panel to appear if the kills had started a second ending.
    fx.Seconds(3);
    EXPECT_FALSE(Shown(controller->gameWin));
}

TEST_F(GameControllerTest, AnEmptyWeaponLosesWithOutOfAmmo) {
    Open();
    auto* pistol = player->CurrentWeapon();
    pistol->SetLoadedRounds(0);
    // Both counters have to be 0 for this loss; an empty magazine with 5 rounds in reserve ends
    // nothing.
    pistol->SetReserveAmmo(0);
    fx.Frames(1);
    EXPECT_EQ(controller->gameOverText->text, "OUT OF AMMO");
    fx.Seconds(2.1f);
    EXPECT_TRUE(Shown(controller->gameOver));
}

TEST_F(GameControllerTest, ThePreviousLevelsEmptyCountersDoNotEndTheNextLevel) {
    // The last level was lost for lack of ammunition: both counters are still 0.
    GameController::PublishWeaponCounters(0, 0);
    Prefs::Instance()->SetSelectedWeapon(1);
    // The counters are static and outlive a level. The first frame, which Open runs, must not take
    // the old zeros for a loss.
    Open();
    EXPECT_FALSE(controller->isGameover);
    // Longer than the delay of the game-over panel, so a loss noticed late would show as well.
    fx.Seconds(3);
    EXPECT_FALSE(controller->isGameover);
    EXPECT_EQ(controller->ammo_bulletsText->text, "6 \\ 24");
}

TEST_F(GameControllerTest, WinningUnlocksTheNextLevelAndPaysTheRewardEveryTime) {
    Prefs::Instance()->SetCurrentCash(100);
    Open();
    EXPECT_EQ(fx.world().FindObjectsOfType<MapMarker>().size(), 2u) << "the radar shows every enemy";
    KillAllEnemies();
    fx.Frames(1);
    EXPECT_TRUE(controller->isGameover);
    EXPECT_TRUE(fx.world().FindObjectsOfType<MapMarker>().empty()) << "and drops the fallen";
    fx.Seconds(2.1f);
    EXPECT_TRUE(Shown(controller->gameWin));
    EXPECT_FALSE(Shown(controller->HUD));
    EXPECT_EQ(Engine::KeyValueStore::GetInt("complete4"), 1);
    EXPECT_EQ(controller->winCash->text, "CASH REWARD\t\t\t250");
    // The 100 in hand plus the reward of 250, the default of LevelOf. The replay below adds
    // another 250 to these 350 and reaches 600.
    EXPECT_EQ(controller->totalCash->text, "350");
    EXPECT_EQ(Prefs::Instance()->CurrentCash(), 350);

    // A replay pays again and leaves the flag as it was.
    Open();
    KillAllEnemies();
    fx.Seconds(2.1f);
    EXPECT_EQ(Prefs::Instance()->CurrentCash(), 600);
    EXPECT_EQ(Engine::KeyValueStore::GetInt("complete4"), 1);
}

TEST_F(GameControllerTest, AWinAtTheLimitOfCashKeepsTheLargestCash) {
    // The reward of 250 would go 150 past the largest int, so the sum has to stop at the limit
    // instead of overflowing.
    Prefs::Instance()->SetCurrentCash(std::numeric_limits<int>::max() - 100);
    Open();
    KillAllEnemies();
    fx.Seconds(2.1f);
    ASSERT_TRUE(Shown(controller->gameWin));
    EXPECT_EQ(Prefs::Instance()->CurrentCash(), std::numeric_limits<int>::max());
    EXPECT_EQ(controller->totalCash->text, std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(GameControllerTest, TheCataloguesDamageIsTruncatedWithinTheIntegersRange) {
    struct Case {
        float damage;
        int expected;
    };
    // The fraction is cut towards zero, so -7.9 gives -7 and not -8. 1e30 does not fit an int, and
    // converting it directly is undefined behaviour in C++, so the nearest limit is expected.
    for (const Case c : {Case{7.9f, 7}, Case{-7.9f, -7}, Case{1e30f, std::numeric_limits<int>::max()},
                         Case{-1e30f, std::numeric_limits<int>::min()}}) {
        Prefs::Instance()->SetSelectedWeapon(1);
        // Written into the loaded catalogue before Open, because the level copies the damage to
        // its weapon while it starts.
        WeaponsInfo::Load()->At(1)->damage = c.damage;
        Open();
        EXPECT_EQ(controller->FindWeapon("Shotgun")->damage, c.expected) << c.damage;
    }
}

TEST_F(GameControllerTest, DyingInTheFrameOfTheLastKillLoses) {
    Open();
    KillAllEnemies();
    // No frame runs between the kills and this line, so the controller meets both endings at once.
    // Death takes precedence, and the cash stays at 0 because no reward is paid.
    player->SetHitPoints(0);
    fx.Seconds(2.1f);
    EXPECT_TRUE(Shown(controller->gameOver));
    EXPECT_FALSE(Shown(controller->gameWin));
    EXPECT_EQ(Prefs::Instance()->CurrentCash(), 0);
}

TEST_F(GameControllerTest, AsksForTheInterstitialOfItsEndOneAndAHalfSecondsAfterThePanel) {
    const char* lose = "Level: interstitial requested, kind LoseZone";
    const char* win = "Level: interstitial requested, kind WinZone";
    Open();
    player->SetHitPoints(0);
    // The panel is due at 2 s and the request 1.5 s later, at 3.5 s. The steps stop at 2.05 s, at
    // 3.45 s, just before the request, and at 3.55 s, just after it.
    fx.Seconds(2.05f);
    ASSERT_TRUE(Shown(controller->gameOver));
    fx.Seconds(1.4f);
    EXPECT_FALSE(Logged(lose));
    fx.Seconds(0.1f);
    EXPECT_TRUE(Logged(lose));

    Open();
    KillAllEnemies();
    fx.Seconds(3.6f);
    EXPECT_TRUE(Logged(win));
}

TEST_F(GameControllerTest, TheAdNetworkIsAskedForTheKindOfEachEnd) {
    // A live ad manager over one network that records what it is asked to show.
    Orsel::OrselSettings settings;
    auto& ads = fx.world().CreateObject("Advertising");
    // Open loads another scene, which would otherwise destroy the manager and its network along
    // with the old one.
    fx.world().DontDestroyOnLoad(ads);
    auto& manager = ads.AddComponent<Orsel::AdvertisementManager>();
    manager.settings = &settings;
    auto& network = ads.AddComponent<AdsTest::FakeAdapter>();
    manager.RegisterAdManager(&network);
    fx.Frames(1);

    using Orsel::InterstitialKind;
    Open();
    player->SetHitPoints(0);
    fx.Seconds(3.6f);
    EXPECT_EQ(network.interstitialShows, 1);
    EXPECT_EQ(network.lastKind, InterstitialKind::LoseZone);

    Open();
    KillAllEnemies();
    fx.Seconds(3.6f);
    // The same network object lives through both levels, so its counter goes on from 1 instead of
    // starting again.
    EXPECT_EQ(network.interstitialShows, 2);
    EXPECT_EQ(network.lastKind, InterstitialKind::WinZone);

    // This request has no delay: the network has it as soon as the call returns.
    controller->ShowVideoAd();
    EXPECT_EQ(network.interstitialShows, 3);
    EXPECT_EQ(network.lastKind, InterstitialKind::Video);
}

TEST_F(GameControllerTest, PausingDuringTheDelayPostponesThePanel) {
    Open();
    KillAllEnemies();
    fx.Seconds(1);
    controller->pauseGame();
    EXPECT_EQ(fx.world().timeScale(), 0);
    EXPECT_TRUE(Shown(controller->pausePanel));
    EXPECT_FALSE(Shown(controller->HUD));
    // The delay stands still at a time scale of 0. One of its two seconds ran before the pause, so
    // one is left afterwards: 0.9 s is too short and another 0.2 s is enough.
    fx.Seconds(5);
    EXPECT_FALSE(Shown(controller->gameWin));
    // The HUD keeps being refreshed while paused.
    EXPECT_EQ(controller->enemiesText->text, "2 \\ 2");
    controller->resumeGame();
    EXPECT_TRUE(Shown(controller->HUD));
    fx.Seconds(0.9f);
    EXPECT_FALSE(Shown(controller->gameWin));
    fx.Seconds(0.2f);
    EXPECT_TRUE(Shown(controller->gameWin));
}

TEST_F(GameControllerTest, TheIKeyFlipsInvulnerabilityInDevelopmentBuildsOnly) {
    Open();
    Engine::Input::SetKey("i", true);
    fx.Frames(1);
    EXPECT_FALSE(player->Invulnerable()) << "a release build has no cheat";

    // The key is still down from the check above, so changing the build type is all it takes for
    // the next frame to flip the state.
    Engine::Application::SetDebugBuild(true);
    fx.Frames(1);
    EXPECT_TRUE(player->Invulnerable());
    EXPECT_EQ(controller->healthText->color, kMagenta);
    // Held on, it flips in every frame.
    fx.Frames(1);
    EXPECT_FALSE(player->Invulnerable());
    EXPECT_EQ(controller->healthText->color, kWhite);
    // The key state and the build type are static and would leak into later tests if they were
    // left set.
    Engine::Input::SetKey("i", false);
    Engine::Application::SetDebugBuild(false);
}

TEST_F(GameControllerTest, TheAdCallbackMutesTheMusicForEveryResultButSkippedAndRewarded) {
    Engine::KeyValueStore::SetInt("isMusicOff", 1);
    auto* source = MusicController::Music->audiosource.Get();
    ASSERT_NE(source, nullptr);
    using Orsel::AdResult;
    for (auto result : {AdResult::Finished, AdResult::Skipped, AdResult::Failed, AdResult::NotReady,
                        AdResult::Closed, AdResult::Rewarded, AdResult::Shown}) {
        // Cleared for each result, since a mute left by the previous one would hide whether this
        // one mutes.
        source->mute = false;
        GameController::AdCallback(result);
        EXPECT_EQ(source->mute, result != AdResult::Skipped && result != AdResult::Rewarded)
            << Orsel::ToString(result);
    }
}

TEST_F(GameControllerTest, ButtonsLeaveTheLevelAsAsked) {
    Open();
    controller->Next();
    // This flag decides what the menu opens with: true leads to the level list and false to the
    // main panel, as the Menu button shows below. It is static, so it outlives the level that sets
    // it.
    EXPECT_TRUE(MainMenuNew::isNextPressed);
    // The scene changes in the next frame, not inside the button's call.
    fx.Frames(1);
    EXPECT_EQ(fx.world().ActiveScene().buildIndex, 1);
    EXPECT_TRUE(Active("Menu/Levels")) << "the menu opens on the level list";

    Open();
    controller->pauseGame();
    controller->Menu();
    EXPECT_FALSE(MainMenuNew::isNextPressed);
    // Pausing set the time scale to 0, which the world would carry into the menu if leaving did
    // not restore it.
    EXPECT_EQ(fx.world().timeScale(), 1);
    fx.Frames(1);
    EXPECT_EQ(fx.world().ActiveScene().buildIndex, 1);
    EXPECT_TRUE(Active("Menu/MainPanel"));

    Open();
    controller->pauseGame();
    controller->Restart();
    EXPECT_TRUE(Shown(controller->loading));
    // The reload comes about a second after the button: at 0.9 s the old controller is still in
    // place, and at 1.1 s another has taken over.
    fx.Seconds(0.9f);
    EXPECT_EQ(GameController::Instance(), controller);
    fx.Seconds(0.2f);
    EXPECT_NE(GameController::Instance(), controller) << "the level was loaded again";
    EXPECT_EQ(fx.world().ActiveScene().name, "Level3");

    // The restart replaced the controller, so the fixture's pointer is renewed before its next
    // use.
    controller = GameController::Instance();
    controller->ShowStore();
    EXPECT_TRUE(Logged("Application.OpenURL: market://details?id=" + Engine::Application::identifier()));
}
