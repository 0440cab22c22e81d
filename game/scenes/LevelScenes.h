#pragma once
// The level scenes: level N at build index N + 1, named "Level" + N, built from its level file.
// The toolkit builds the level's world ("Level", "Player", "Enemies", ...); the game adds its
// screens under "UI": the controller, the HUD, the panels and the target message.
namespace Engine {
class World;
}
namespace Toolkit {
struct LevelData;
}

constexpr const char* kLevelUiRootName = "UI";

void RegisterLevelScenes(Engine::World& world);
// One level scene from a level's data (scene builders and tests), its level world's weapon hooks
// pointed at the level controller's counters and the weapon sounds.
void BuildLevelScene(Engine::World& world, const Toolkit::LevelData& level);
