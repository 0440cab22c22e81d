// The level scenes: level N at build index N + 1, named "Level" + N, built from its level file.
#include "game/scenes/LevelScenes.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "framework/services/LocalizationManager.h"
#include "game/SceneNames.h"
#include "game/audio/BulletSound.h"
#include "game/audio/EnemyVoice.h"
#include "game/audio/SlamSound.h"
#include "game/level/GameController.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuNew.h"
#include "game/menu/MessageCanvas.h"
#include "game/minimap/MapMarker.h"
#include "game/scenes/LevelControls.h"
#include "game/scenes/LevelPanels.h"
#include "game/scenes/UiBuilder.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelBuilder.h"
#include "toolkit/LevelLoader.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/WeaponHooks.h"

using namespace UiBuilder;
using Engine::GameObject;
using Engine::World;

namespace {

constexpr const char* kUnusableLevelText = "LEVEL {0} COULD NOT BE LOADED";

// A level file that cannot be used still gives a scene: its message and the way back to the level
// list, never a level that is won because it holds no enemies.
void BuildUnusableLevel(World& world, int level) {
    auto& root = Stretch(Panel(world, kLevelUiRootName, nullptr));
    root.AddComponent<Engine::Canvas>();
    // The table is loaded by now (the menu came first), so the message is written translated.
    std::string message =
        Orsel::LocalizationManager::GetLocalizedValueOr(kUnusableLevelText, kUnusableLevelText);
    if (const auto at = message.find("{0}"); at != std::string::npos)
        message.replace(at, 3, std::to_string(level));
    Line(world, "Message", root, message, {0, 80}, 44, 900);
    Localized(MakeButton(world, "Menu", root, "MENU",
                         [] {
                             MainMenuNew::isNextPressed = true;
                             World::Get().LoadScene(kMenuSceneIndex);
                         },
                         {0, -100}),
              "MENU");
}

// A fallen enemy's object stays in the level, so its marker leaves the radar when it dies.
void AddEnemyMarker(Toolkit::Enemy& enemy) {
    const Engine::Ref<MapMarker> marker(&AddRadarMarker(enemy.gameObject()));
    using Death = Toolkit::Event<Toolkit::Enemy&, const Toolkit::EventArgs&>;
    enemy.death.Subscribe(Death::Handler([marker](Toolkit::Enemy&, const Toolkit::EventArgs&) {
        if (auto* m = marker.Get()) World::Get().Destroy(m);
    }));
}

void BuildLevel(World& world, int level) {
    const auto data = Toolkit::LevelLoader::LoadLevel(level);
    if (!data) {
        Engine::Log::Error("Level " + std::to_string(level) + " has no usable level file");
        BuildUnusableLevel(world, level);
        return;
    }
    BuildLevelScene(world, *data);
}

} // namespace

void BuildLevelScene(World& world, const Toolkit::LevelData& data) {
    const Toolkit::LevelObjects objects = Toolkit::LevelBuilder::Build(world, data);
    // The level's weapons reach the controller's counters and the weapon sounds through its world.
    Toolkit::WeaponHooks& hooks = objects.world->weaponHooks();
    hooks.SetCounters(Toolkit::WeaponHooks::Counters(&GameController::PublishWeaponCounters));
    hooks.SetFireStateEntered(
        Toolkit::WeaponHooks::AnimationState([](Engine::Animator& a) { BulletSound{}.OnStateEnter(a); }));
    hooks.SetReloadStateExited(
        Toolkit::WeaponHooks::AnimationState([](Engine::Animator& a) { SlamSound{}.OnStateExit(a); }));

    auto& root = Stretch(Panel(world, kLevelUiRootName, nullptr));
    root.AddComponent<Engine::Canvas>();
    auto& controller = root.AddComponent<GameController>();
    controller.playerComponent = objects.player;
    controller.winReward = data.winReward;
    auto& hud = BuildLevelPanels(world, root, controller);
    BuildRadar(world, hud, &objects.player->gameObject());
    for (Toolkit::Enemy* enemy : objects.enemies) {
        AddEnemyMarker(*enemy);
        enemy->gameObject().AddComponent<EnemyVoice>().LoadClipsOf(enemy->kind);
    }
    ConnectTouchControls(objects.player->GetInputReader(), BuildTouchControls(world, hud));
    AddLedgeClimbTriggers(objects);
    BuildFpsDisplay(world);

    auto& messages = root.AddComponent<MessageCanvas>();
    BuildTargetMessage(world, root, hud, messages);
}

void RegisterLevelScenes(World& world) {
    for (int level = 1; level <= LevelSelection::LevelCount; ++level)
        world.RegisterScene(level + 1, "Level" + std::to_string(level),
                            [level](World& w) { BuildLevel(w, level); });
}
