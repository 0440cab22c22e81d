/*
 * On start, turns the stored unlock flags into one index, which then picks both the scroll
 * position and the button that receives the arrow. The index stays in a static, where the menu
 * later puts a chosen level's number.
 */
#include "game/menu/LevelSelection.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/LevelButton.h"

int LevelSelection::selectedLvlIdx = -1;

void LevelSelection::OnStart() {
    selectedLvlIdx = 0;
    // Scanning downwards makes the first flag found the highest, even with gaps below it: flag 7
    // gives index 6. With no flag set the index stays 0, for level 1.
    for (int n = LevelCount; n >= 2; --n) {
        if (Engine::KeyValueStore::GetInt(LevelButton::CompleteKeyOf(n), 0) != 0) {
            selectedLvlIdx = n - 1;
            break;
        }
    }
    Engine::World::Get().SetTimeScale(1);

    // Lies between 0 and 19, so it fits levelPositions; levelBorderImgs can be any length and is
    // checked below.
    const auto index = static_cast<std::size_t>(selectedLvlIdx);
    if (levelsScrollRect && levelsScrollRect->content) {
        // The laid-out width, which is the size delta only for content that does not stretch.
        const float width = levelsScrollRect->content->ScreenRect().width;
        // A strip without width would scroll to infinity; it stays where it is instead.
        if (width > 0)
            levelsScrollRect->horizontalNormalizedPosition = levelPositions[index] / width;
        else
            Engine::Log::Warning("LevelSelection: the level strip has no width", this);
    }

    if (index >= levelBorderImgs.size() || !levelBorderImgs[index] ||
        !levelBorderImgs[index]->gameObject().Parent()) {
        Engine::Log::Warning(
            "LevelSelection: no level button for level " + std::to_string(selectedLvlIdx + 1), this);
        return;
    }
    Engine::GameObject* button = levelBorderImgs[index]->gameObject().Parent();
    Engine::GameObject* arrow = Engine::World::Get().Instantiate(selectedLvlArrowTemplate, button);
    if (!arrow) return;
    // Relative to the template's own offset: y 20 becomes -80.
    if (auto* rect = arrow->GetComponent<Engine::RectTransform>()) rect->anchoredPosition.y -= 100;
}
