/*
 * Turns a level's stored flag into the button's state, read once at start, so a later change shows
 * only on a new start.
 */
#include "game/menu/LevelButton.h"

#include "engine/core/KeyValueStore.h"
#include "engine/ui/Button.h"

bool LevelButton::IsUnlocked(int level) {
    return level == 1 || Engine::KeyValueStore::GetInt(CompleteKeyOf(level), 0) != 0;
}

void LevelButton::OnStart() {
    const bool unlocked = IsUnlocked(num);
    if (auto* button = GetComponent<Engine::Button>()) button->interactable = unlocked;
    if (locked) locked->gameObject().SetActive(!unlocked);
    if (number) number->gameObject().SetActive(unlocked);
}
