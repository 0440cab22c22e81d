#include "game/scenes/BootstrapParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/core/LogoSceneManager.h"
#include "sdk/attribution/AttributionStandIn.h"

namespace {

constexpr const char* kAdvertisingObject = "Advertising";
constexpr const char* kAnalyticsObject = "Analytics";

Orsel::OrselSettings* BootstrapSettings(Engine::GameObject& root) {
    if (auto* logo = root.GetComponent<Orsel::LogoSceneManager>()) return logo->settings();
    return Engine::Resources::Load<Orsel::OrselSettings>(Orsel::LogoSceneManager::kSettingsResource);
}

} // namespace

// Each manager sits on a child of its own: the adapters and back-ends join their manager's
// object, and a back-end that switches its object off takes only its own manager with it.
void AttachAdvertisingAndAnalytics(Engine::GameObject& root) {
    auto& world = root.world();
    world.CreateObject(kAdvertisingObject, &root).AddComponent<Orsel::AdvertisementManager>();
    world.CreateObject(kAnalyticsObject, &root).AddComponent<Orsel::AnalyticsManager>();

    auto* settings = BootstrapSettings(root);
    if (!settings || settings->AttributionConfigurationTemplate.empty()) return;
    const std::string name = settings->AttributionConfigurationTemplate;
    if (Engine::World::HasTemplate(name)) return;
    Engine::World::RegisterTemplate(
        name, [name](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            auto& object = w.CreateObject(name, parent);
            object.AddComponent<Sdk::AttributionStandIn>();
            return object;
        });
}
