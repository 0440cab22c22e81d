#include "engine/core/World.h"
#include "framework/services/LocalizationManager.h"
#include "framework/services/RateManager.h"
#include "game/Prefs.h"
#include "game/scenes/AudioPlayers.h"
#include "game/scenes/BootstrapParts.h"

void AttachEngagement(Engine::GameObject& root) {
    Engine::World& world = root.world();
    // The profile must exist before the menu's and the levels' start steps; the root survives.
    root.AddComponent<Prefs>().defaultSensi = 1.0f;
    // A child, so that a duplicate rate manager removes only its own object.
    world.CreateObject("RateManager", &root).AddComponent<Orsel::RateManager>();
    world.CreateObject("LocalizationManager", &root).AddComponent<Orsel::LocalizationManager>();
    AddAudioPlayers(world);
}
