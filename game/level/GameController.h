#pragma once
// Runs one play of one level: arms the player with the weapon equipped in the shop, counts the
// level's enemies and their deaths, keeps the HUD current every frame and ends the level once:
// lost when the player dies or the weapon is empty, won when every enemy is dead. A win unlocks
// the next level and pays the reward; either end shows its panel and asks for an interstitial
// shortly afterwards. The level's buttons call the public operations.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdResult.h"
#include "toolkit/Event.h"

#include <string>
#include <vector>

namespace Toolkit {
class PlayerCharacter;
class Enemy;
class Weapon;
} // namespace Toolkit
class Weapon;
class WeaponsInfo;

class GameController : public Engine::Component {
public:
    static constexpr const char* DeadText = "YOU ARE DEAD";
    static constexpr const char* OutOfAmmoText = "OUT OF AMMO";
    static constexpr const char* CashRewardText = "CASH REWARD";
    static constexpr const char* CompleteKey = "complete";
    static constexpr const char* StoreUrlPrefix = "market://details?id=";
    static constexpr const char* CounterSeparator = " \\ ";
    static constexpr const char* CheatKey = "i";
    // The desktop's Escape (a phone's back key): pauses the level, and resumes it from the pause.
    static constexpr const char* BackKey = "escape";
    // Game seconds from the end of play to its panel, and from the panel to the ad request.
    static constexpr float EndDelay = 2.0f;
    static constexpr float AdDelay = 1.5f;
    static constexpr float RestartDelay = 1.0f;

    Engine::Ref<Engine::GameObject> HUD;
    Engine::Ref<Engine::GameObject> gameOver;
    Engine::Ref<Engine::GameObject> gameWin;
    Engine::Ref<Engine::GameObject> loading;
    Engine::Ref<Engine::GameObject> pausePanel;
    Engine::Ref<Engine::Text> gameOverText;
    Engine::Ref<Engine::Text> healthText;
    Engine::Ref<Engine::Text> enemiesText;
    Engine::Ref<Engine::Text> ammo_bulletsText;
    Engine::Ref<Engine::Text> winCash;
    Engine::Ref<Engine::Text> totalCash;
    Engine::Ref<Toolkit::PlayerCharacter> playerComponent;
    int winReward = 0;
    // The level has ended (won or lost).
    bool isGameover = false;
    // The current weapon's loaded rounds and reserve, written by the toolkit after each weapon step.
    static int bulletsLeft;
    static int ammoLeft;
    std::vector<Engine::Ref<Toolkit::Enemy>> npcAIs;
    int totalEnemies = 0;
    int deadEnemies = 0;
    WeaponsInfo* weaponsInfo = nullptr;
    // The level ended in a loss (chooses the interstitial's kind).
    bool isGameOver = false;

    // The cached controller, else the first one found in the loaded scenes.
    static GameController* Instance();

    // Where the toolkit's weapons publish their counters. Counters written before this level's
    // controller was created do not count: a level never ends from the previous level's values.
    static void PublishWeaponCounters(int loaded, int reserve);
    static bool CountersCurrent() { return countersCurrent_; }

    // --- the level's buttons
    void pauseGame();
    void resumeGame();
    void Restart();
    void Next();
    void Menu();
    void Quit();
    void ShowStore();
    void ShowVideoAd();
    void startScene();
    // The back key: the pause panel's resume when it is up, else the HUD's pause.
    void Back();

    // Every interstitial of the level reports here.
    static void AdCallback(Orsel::AdResult result);

    // The toolkit weapon carried by the player whose object is named `name`; nullptr when none.
    Toolkit::Weapon* FindWeapon(const std::string& name) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using DeathHandler = Toolkit::Event<Toolkit::Enemy&, const Toolkit::EventArgs&>::Handler;
    static DeathHandler DeathHandlerOf(GameController* controller);
    void OnEnemyDeath(Toolkit::Enemy& enemy, const Toolkit::EventArgs& args);
    void SetUpWeapon();
    void CarryOwnedWeapons();
    void SelectWeapon();
    Toolkit::Weapon* SelectedToolkitWeapon() const;
    static void Arm(Toolkit::Weapon& weapon, const ::Weapon& entry);
    void EndLevel(const char* reason);
    void GameOver();
    void LevelComplete();
    void showAd();
    int LevelNumber() const;

    static Engine::Ref<GameController> myInstance;
    static bool countersCurrent_;
};
