#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "framework/services/BackEndManager.h"
#include "framework/services/FacebookManager.h"
#include "framework/services/NotificationsManager.h"
#include "game/scenes/BootstrapParts.h"

namespace {
// The score back-end's address comes from the "Application" file; none is shipped, so the client
// stays idle until a build names one.
constexpr const char* kBackEndUrlSetting = "backEndURL";
constexpr const char* kBackEndGameID = "orsel-strike";
} // namespace

// Each on a child of its own, so that a duplicate removes only its own object.
void AttachServices(Engine::GameObject& root) {
    Engine::World& world = root.world();
    world.CreateObject("NotificationsManager", &root).AddComponent<Orsel::NotificationsManager>();
    world.CreateObject("FacebookManager", &root).AddComponent<Orsel::FacebookManager>();
    auto& backEnd = world.CreateObject("BackEndManager", &root).AddComponent<Orsel::BackEndManager>();
    backEnd.gameID = kBackEndGameID;
    backEnd.serverURL = Engine::Application::Setting(kBackEndUrlSetting);
}
