/*
 * Overwrites the flags that LevelButton and LevelSelection read.
 */
#include "game/menu/CodigoDebug.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "game/menu/LevelButton.h"
#include "game/menu/LevelSelection.h"

void CodigoDebug::OnCreate() {
    if (!Engine::Application::isDebugBuild()) return;
    // Writes zeros too: with unlockLevel 3, flags 4 to 20 are cleared, whatever was earned before.
    for (int n = 1; n <= LevelSelection::LevelCount; ++n)
        Engine::KeyValueStore::SetInt(LevelButton::CompleteKeyOf(n), n <= unlockLevel ? 1 : 0);
}
