#pragma once
// The menu scene (build index 1) and the level scenes (level N at build index N + 1), with the
// object templates they use.
#include "game/SceneNames.h"

namespace Engine {
class World;
}

void RegisterMenuAndLevels(Engine::World& world);

// The builders, for tests that compose a world of their own.
void BuildMenuScene(Engine::World& world);

void RegisterMenuTemplates();
