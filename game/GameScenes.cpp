/*
 * Registers the bootstrap scene under its index and name, then leaves the rest to
 * RegisterMenuAndLevels.
 */
#include "game/GameScenes.h"

#include "engine/core/World.h"
#include "game/scenes/BootstrapScene.h"
#include "game/scenes/MenuScene.h"

void RegisterGame(Engine::World& world) {
    world.RegisterScene(kBootstrapSceneIndex, kBootstrapSceneName, BuildBootstrapScene);
    RegisterMenuAndLevels(world);
}
