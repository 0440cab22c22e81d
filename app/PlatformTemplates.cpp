#include "app/PlatformTemplates.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/core/LogoSceneManager.h"
#include "framework/core/OrselSettings.h"
#include "sdk/attribution/AttributionStandIn.h"

void RegisterPlatformTemplates() {
    auto* settings =
        Engine::Resources::Load<Orsel::OrselSettings>(Orsel::LogoSceneManager::kSettingsResource);
    if (!settings || settings->AttributionConfigurationTemplate.empty()) return;
    const std::string name = settings->AttributionConfigurationTemplate;
    // An existing template of that name is kept, so a second call changes nothing.
    if (Engine::World::HasTemplate(name)) return;
    Engine::World::RegisterTemplate(
        name, [name](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            auto& object = w.CreateObject(name, parent);
            object.AddComponent<Sdk::AttributionStandIn>();
            return object;
        });
}
