#pragma once
// The game's build list: 0 the bootstrap scene, 1 the menu, N + 1 level N.
namespace Engine {
class World;
}

constexpr int kBootstrapSceneIndex = 0;
constexpr const char* kBootstrapSceneName = "Bootstrap";

// Registers every scene and object template of the game with the world.
void RegisterGame(Engine::World& world);
