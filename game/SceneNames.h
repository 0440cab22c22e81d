#pragma once
// The game's build list (0 the bootstrap scene, 1 the menu, N + 1 level N) and the names of the
// menu's object templates: what menu and level components need to change scenes or find a dialog,
// without the scene builders that create those components.

constexpr int kBootstrapSceneIndex = 0;
constexpr const char* kBootstrapSceneName = "Bootstrap";
constexpr int kMenuSceneIndex = 1;
constexpr const char* kMenuSceneName = "Menu";

constexpr const char* kSelectedLevelArrowTemplate = "SelectedLevelArrow";
constexpr const char* kRateDialogTemplate = "RateDialog";
