#pragma once
// The menu scene (build index 1) and the level scenes (level N at build index N + 1), with the
// object templates they use.
namespace Engine {
class World;
}

constexpr int kMenuSceneIndex = 1;
constexpr const char* kMenuSceneName = "Menu";
constexpr const char* kSelectedLevelArrowTemplate = "SelectedLevelArrow";
constexpr const char* kRateDialogTemplate = "RateDialog";

void RegisterMenuAndLevels(Engine::World& world);

// The builders, for tests that compose a world of their own.
void BuildMenuScene(Engine::World& world);

void RegisterMenuTemplates();
