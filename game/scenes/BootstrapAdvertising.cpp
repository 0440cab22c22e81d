#include "game/scenes/BootstrapParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"

namespace {

constexpr const char* kAdvertisingObject = "Advertising";
constexpr const char* kAnalyticsObject = "Analytics";

} // namespace

// Each manager sits on a child of its own: the adapters and back-ends join their manager's
// object, and a back-end that switches its object off takes only its own manager with it.
void AttachAdvertisingAndAnalytics(Engine::GameObject& root) {
    auto& world = root.world();
    world.CreateObject(kAdvertisingObject, &root).AddComponent<Orsel::AdvertisementManager>();
    world.CreateObject(kAnalyticsObject, &root).AddComponent<Orsel::AnalyticsManager>();
}
