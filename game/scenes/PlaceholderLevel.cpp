/*
 * Both exits load the same menu scene, and only the static MainMenuNew::isNextPressed, set before
 * the load, tells them apart.
 */
#include "game/scenes/PlaceholderLevel.h"

#include "engine/core/World.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"
#include "game/menu/MainMenuNew.h"
#include "game/scenes/MenuScene.h"

void PlaceholderLevel::OnStart() {
    if (title) title->text = "Level " + std::to_string(level);
    if (auto* music = MusicController::Music.Get()) music->lowVolume();
}

void PlaceholderLevel::Menu() {
    SoundController::PlayClick();
    // Written on this path too: a static outlives scene loads, so a true left by an earlier Next
    // would still stand.
    MainMenuNew::isNextPressed = false;
    Engine::World::Get().SetTimeScale(1);
    Engine::World::Get().LoadScene(kMenuSceneIndex);
}

void PlaceholderLevel::Next() {
    SoundController::PlayClick();
    MainMenuNew::isNextPressed = true;
    Engine::World::Get().SetTimeScale(1);
    Engine::World::Get().LoadScene(kMenuSceneIndex);
}
