#pragma once
// The game's build list: 0 the bootstrap scene, 1 the menu, N + 1 level N.
#include "game/SceneNames.h"

namespace Engine {
class World;
}

// Registers every scene and object template of the game with the world.
void RegisterGame(Engine::World& world);
