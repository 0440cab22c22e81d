/*
 * Drives a level from setup to its end panel. Creation loads the weapon catalogue and lists the
 * enemies, enabling subscribes to their deaths, and the start step arms and selects the player's
 * weapon. Each update then compares health, the published ammunition counters and the death count
 * with the end conditions; the first one met calls EndLevel, which schedules GameOver or
 * LevelComplete, and these in turn schedule the interstitial. The counters are static, so weapons
 * can publish them without holding a controller, and a flag marks whether they belong to this
 * level.
 */
#include "game/level/GameController.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Saturating.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/services/LocalizationManager.h"
#include "game/Prefs.h"
#include "game/SavePoint.h"
#include "game/WeaponsInfo.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuNew.h"
#include "toolkit/Enemy.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/Weapon.h"

#include <cmath>
#include <limits>

int GameController::bulletsLeft = 0;
int GameController::ammoLeft = 0;
bool GameController::countersCurrent_ = false;
Engine::Ref<GameController> GameController::myInstance;

namespace {
constexpr Engine::Color kRed{1, 0, 0, 1};
constexpr Engine::Color kYellow{1, 0.92f, 0.016f, 1};
constexpr Engine::Color kWhite{1, 1, 1, 1};
constexpr Engine::Color kMagenta{1, 0, 1, 1};

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// Toward zero, and within the integer's range: a catalogue may hold a damage far beyond it.
int Truncated(float value) {
    if (!std::isfinite(value)) return 0;
    constexpr float kAbove = 2147483648.0f; // 2^31, exact in a float
    // Casting a float outside the integer's range is undefined, so both limits are tested before
    // the cast. The lower test is strict because -2^31 itself fits.
    if (value >= kAbove) return std::numeric_limits<int>::max();
    if (value < -kAbove) return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(value));
}
} // namespace

GameController* GameController::Instance() {
    // The search through the scenes runs only while the cached reference is empty, for instance
    // after the cached controller was destroyed.
    if (auto* cached = myInstance.Get()) return cached;
    auto* world = Engine::World::Current();
    if (!world) return nullptr;
    myInstance = world->FindObjectOfType<GameController>();
    return myInstance.Get();
}

void GameController::PublishWeaponCounters(int loaded, int reserve) {
    bulletsLeft = loaded;
    ammoLeft = reserve;
    countersCurrent_ = true;
}

// --- lifecycle

void GameController::OnCreate() {
    weaponsInfo = WeaponsInfo::Load();
    Show(gameOver, false);
    isGameover = false;
    // The statics still hold the previous level's last counters until this level's weapon writes.
    countersCurrent_ = false;
    // OnEnable subscribes through this list, so it has to be filled first. An enemy that appears
    // later is not in it, and neither its death nor its presence is counted.
    npcAIs.clear();
    for (auto* enemy : Engine::World::Get().FindObjectsOfType<Toolkit::Enemy>())
        npcAIs.emplace_back(enemy);
}

// Subscribing and unsubscribing both build their handler here, so the two name the same object and
// method.
GameController::DeathHandler GameController::DeathHandlerOf(GameController* controller) {
    return DeathHandler::Bind(controller, &GameController::OnEnemyDeath);
}

void GameController::OnEnable() {
    for (auto& enemy : npcAIs)
        if (auto* e = enemy.Get()) e->death.Subscribe(DeathHandlerOf(this));
}

void GameController::OnDisable() {
    for (auto& enemy : npcAIs)
        if (auto* e = enemy.Get()) e->death.Unsubscribe(DeathHandlerOf(this));
}

void GameController::OnDestroy() {
    // Clears the cache only when it points to this controller, so another controller cached in the
    // meantime stays.
    if (myInstance.Get() == this) myInstance.Reset();
}

// The weapon is selected last, once it has its rounds and its carried flag. The enemy total is
// fixed here, and OnUpdate measures the deaths against it for the rest of the level.
void GameController::OnStart() {
    if (auto* music = MusicController::Music.Get()) music->lowVolume();
    SetUpWeapon();
    CarryOwnedWeapons();
    SelectWeapon();
    totalEnemies = static_cast<int>(npcAIs.size());
}

void GameController::OnEnemyDeath(Toolkit::Enemy&, const Toolkit::EventArgs&) { ++deadEnemies; }

// --- the weapon from the shop

Toolkit::Weapon* GameController::FindWeapon(const std::string& name) const {
    auto* player = playerComponent.Get();
    if (!player) return nullptr;
    // Empty entries are skipped. The first object with the name decides the result, which is null
    // if that object has no weapon component.
    for (const auto& entry : player->weaponObjects) {
        auto* object = entry.Get();
        if (object && object->Name() == name) return object->GetComponent<Toolkit::Weapon>();
    }
    return nullptr;
}

// The catalogue and the player's weapons are joined by name: the profile's selected number gives a
// catalogue entry, and the entry's name is looked up among the player's weapon objects. A null at
// any step makes SetUpWeapon and SelectWeapon do nothing.
Toolkit::Weapon* GameController::SelectedToolkitWeapon() const {
    auto* profile = Prefs::Instance();
    if (!weaponsInfo || !profile) return nullptr;
    const ::Weapon* entry = weaponsInfo->At(profile->SelectedWeapon());
    if (!entry) return nullptr;
    return FindWeapon(entry->Name());
}

void GameController::SetUpWeapon() {
    auto* weapon = SelectedToolkitWeapon();
    if (!weapon) return;
    // These dereferences hold because a non-null weapon means the catalogue, the profile and the
    // entry were all found just before.
    Arm(*weapon, *weaponsInfo->At(Prefs::Instance()->SelectedWeapon()));
}

// A magazine size of 30 gives 30 rounds loaded, 30 per magazine and 30 per reload, with the
// entry's ammo as a separate reserve. The damage loses its fraction: 24.9 becomes 24.
void GameController::Arm(Toolkit::Weapon& weapon, const ::Weapon& entry) {
    weapon.SetLoadedRounds(entry.magazineSize);
    weapon.roundsPerMagazine = entry.magazineSize;
    weapon.roundsPerReload = entry.magazineSize;
    weapon.SetReserveAmmo(entry.ammo);
    weapon.damage = Truncated(entry.damage);
    weapon.spread = entry.inaccuracy;
}

// The player carries the weapons the profile owns, each armed from the catalogue like the one in
// hand, and no other: the number keys would otherwise hand out unbought weapons, fully loaded.
void GameController::CarryOwnedWeapons() {
    auto* profile = Prefs::Instance();
    if (!weaponsInfo || !profile) return;
    const int selected = profile->SelectedWeapon();
    for (int number = 0; number < static_cast<int>(weaponsInfo->weapons.size()); ++number) {
        const ::Weapon* entry = weaponsInfo->At(number);
        Toolkit::Weapon* weapon = entry ? FindWeapon(entry->Name()) : nullptr;
        if (!weapon) continue;
        // The selected weapon is carried even if the profile does not list it as owned. It is not
        // armed again below, as SetUpWeapon has already done so.
        weapon->carried = number == selected || profile->HasWeapon(number);
        if (weapon->carried && number != selected) Arm(*weapon, *entry);
    }
}

void GameController::SelectWeapon() {
    auto* weapon = SelectedToolkitWeapon();
    auto* player = playerComponent.Get();
    if (!weapon || !player) return;
    // The player switches by the toolkit weapon's own number, not by the catalogue number stored
    // in the profile.
    player->SwitchWeapon(weapon->weaponNumber, false, false);
}

// --- every frame

void GameController::OnUpdate() {
    auto* player = playerComponent.Get();
    const float health = player ? player->HitPoints() : 0.0f;
    if (player) player->GetWalker().SetSprintActive(player->GetInputReader().SprintHeld());

    // The order of these three checks ranks the outcomes, as EndLevel sets isGameover at once:
    // dying in the frame of the last kill is a loss. Health below 1 counts as dead, matching the
    // HUD, where 0.6 is shown as 0.
    if (player && health < 1 && !isGameover) EndLevel(DeadText);
    if (countersCurrent_ && bulletsLeft <= 0 && ammoLeft <= 0 && !isGameover) EndLevel(OutOfAmmoText);
    // With no enemies listed, 0 >= 0 holds and the level is won on its first update.
    if (deadEnemies >= totalEnemies && !isGameover) EndLevel(nullptr);

    if (healthText) healthText->text = std::to_string(Truncated(health));
    if (ammo_bulletsText) {
        ammo_bulletsText->text = std::to_string(bulletsLeft) + CounterSeparator + std::to_string(ammoLeft);
        // The colour follows the reserve alone: red up to 10, yellow from 11 to 20, white above.
        // With 5 rounds loaded and 25 in reserve the text is white.
        ammo_bulletsText->color = ammoLeft <= 10 ? kRed : ammoLeft <= 20 ? kYellow : kWhite;
    }
    if (enemiesText)
        enemiesText->text = std::to_string(deadEnemies) + CounterSeparator + std::to_string(totalEnemies);
    if (healthText && health <= 20) healthText->color = kRed;

    if (Engine::Input::GetKeyDown(BackKey)) Back();

    if (player && Engine::Application::isDebugBuild() && Engine::Input::GetKey(CheatKey)) {
        player->SetInvulnerable(!player->Invulnerable());
        if (healthText) healthText->color = player->Invulnerable() ? kMagenta : kWhite;
    }
}

// A null reason means a win. The flag is set before the delay starts, so the updates that run
// while the end is pending cannot schedule a second one.
void GameController::EndLevel(const char* reason) {
    isGameover = true;
    if (reason) {
        // The reason is keyed by its English text; an untranslated one shows as written.
        if (gameOverText)
            gameOverText->text = Orsel::LocalizationManager::GetLocalizedValueOr(reason, reason);
        Invoke([this] { GameOver(); }, EndDelay);
    } else {
        Invoke([this] { LevelComplete(); }, EndDelay);
    }
}

// --- the end of the level

void GameController::GameOver() {
    // Not the same field as isGameover, which marks any end of the level: this one records a loss,
    // and showAd reads it later to choose the kind.
    isGameOver = true;
    Show(gameOver, true);
    Show(HUD, false);
    SavePoint::Reached(SavePoint::LevelLost);
    Invoke([this] { showAd(); }, AdDelay);
}

int GameController::LevelNumber() const {
    // The menu's choice counts only within 1 to LevelCount. Otherwise the scene's build index less
    // one is used, so build index 4 is level 3.
    const int chosen = LevelSelection::selectedLvlIdx;
    if (chosen >= 1 && chosen <= LevelSelection::LevelCount) return chosen;
    // A level scene opened without the menu (a restart keeps the menu's choice): its own number.
    return Engine::World::Get().ActiveScene().buildIndex - 1;
}

void GameController::LevelComplete() {
    isGameOver = false;
    // Winning level 3 sets "complete4", which opens level 4. A value already stored there, if not
    // 0, is left alone.
    const std::string key = CompleteKey + std::to_string(LevelNumber() + 1);
    if (Engine::KeyValueStore::GetInt(key, 0) == 0) Engine::KeyValueStore::SetInt(key, 1);
    if (winCash)
        winCash->text = Orsel::LocalizationManager::GetLocalizedValueOr(CashRewardText, CashRewardText) +
                        "\t\t\t" + std::to_string(winReward);
    if (auto* profile = Prefs::Instance()) {
        // Cash at its limit (a long career, an edited save) stays there instead of turning negative.
        profile->SetCurrentCash(Engine::SaturatingAdd(profile->CurrentCash(), winReward));
        // Read back after the update, so the panel shows the capped sum that the profile holds.
        if (totalCash) totalCash->text = std::to_string(profile->CurrentCash());
    }
    Show(gameWin, true);
    Show(HUD, false);
    SavePoint::Reached(SavePoint::LevelWon);
    Invoke([this] { showAd(); }, AdDelay);
}

void GameController::showAd() {
    const auto kind = isGameOver ? Orsel::InterstitialKind::LoseZone : Orsel::InterstitialKind::WinZone;
    Engine::Log::Info(
        std::string("Level: interstitial requested, kind ") + (isGameOver ? "LoseZone" : "WinZone"), this);
    // The callback is a static function, so a result that arrives after the level has been left
    // needs no live controller.
    Orsel::AdvertisementManager::ShowInterstitial(0, Orsel::InterstitialCallback(&GameController::AdCallback),
                                                  kind);
}

void GameController::AdCallback(Orsel::AdResult result) {
    switch (result) {
    case Orsel::AdResult::Finished:
    case Orsel::AdResult::Failed:
    case Orsel::AdResult::NotReady:
    case Orsel::AdResult::Closed:
    case Orsel::AdResult::Shown:
        MusicController::Mute(true);
        break;
    case Orsel::AdResult::Skipped:
    case Orsel::AdResult::Rewarded:
        break;
    }
}

// --- the level's buttons

void GameController::pauseGame() {
    SoundController::PlayClick();
    // Stops game time, and with it any delay counted in game seconds. Back also reads the time
    // scale to tell a running level from a stopped one.
    Engine::Time::SetTimeScale(0);
    Show(pausePanel, true);
    Show(HUD, false);
}

void GameController::Back() {
    // The pause panel is tested first: pausing hides the HUD, so the check on the HUD further down
    // could not lead to a resume.
    if (pausePanel && pausePanel->ActiveSelf()) {
        resumeGame();
        return;
    }
    // As the HUD's pause button: only while the HUD is up (not under the target message or an end
    // panel) and the game runs.
    if (HUD && HUD->ActiveInHierarchy() && Engine::Time::timeScale() > 0) pauseGame();
}

void GameController::resumeGame() {
    SoundController::PlayClick();
    Engine::Time::SetTimeScale(1);
    Show(pausePanel, false);
    Show(HUD, true);
}

void GameController::Restart() {
    SoundController::PlayClick();
    MainMenuNew::isNextPressed = false;
    // Restart can follow a pause, when the time scale is 0. It has to be 1 again before the delay
    // below, which runs in game seconds and would otherwise not elapse.
    Engine::Time::SetTimeScale(1);
    Show(loading, true);
    Invoke([this] { startScene(); }, RestartDelay);
}

void GameController::Next() {
    SoundController::PlayClick();
    // Next and Menu load the same scene; this flag is what tells them apart afterwards.
    MainMenuNew::isNextPressed = true;
    Engine::Time::SetTimeScale(1);
    Engine::World::Get().LoadScene(1);
}

void GameController::Menu() {
    SoundController::PlayClick();
    MainMenuNew::isNextPressed = false;
    Engine::Time::SetTimeScale(1);
    Engine::World::Get().LoadScene(1);
}

void GameController::Quit() {
    SoundController::PlayClick();
    Engine::Application::Quit(0);
}

void GameController::ShowStore() {
    Engine::Application::OpenURL(StoreUrlPrefix + Engine::Application::identifier());
}

void GameController::ShowVideoAd() {
    Orsel::AdvertisementManager::ShowInterstitial(0, Orsel::InterstitialCallback(&GameController::AdCallback),
                                                  Orsel::InterstitialKind::Video);
}

void GameController::startScene() {
    auto& world = Engine::World::Get();
    // Reloads whichever scene is active once the restart delay has passed, found by its name.
    world.LoadScene(world.ActiveScene().name);
}
