#include "game/SavePoint.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "framework/core/SaveVault.h"

#include <string>

void SavePoint::Reached(const char* moment) {
    // Both stores report their own failures; a failed write is tried again at the next moment.
    const bool vault = Orsel::SaveVault::Flush();
    const bool store = Engine::KeyValueStore::Save();
    if (vault && store) Engine::Log::Info(std::string(SavedLog) + moment);
}
