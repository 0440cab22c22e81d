#include "sdk/SdkDriver.h"

#include "engine/core/World.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/crosspromo/CrossPromo.h"
#include "sdk/notifications/LocalNotifications.h"

namespace Sdk {

namespace {
Engine::Ref<SdkDriver>& Driver() {
    static Engine::Ref<SdkDriver> driver;
    return driver;
}
} // namespace

void SdkDriver::Ensure() {
    auto* world = Engine::World::Current();
    if (!world || Driver()) return;
    auto& object = world->CreateObject(kObjectName);
    world->DontDestroyOnLoad(object);
    Driver() = &object.AddComponent<SdkDriver>();
}

void SdkDriver::OnUpdate() {
    // Real-time seconds: an ad keeps playing while the game's time scale is 0.
    const float delta = Engine::World::Get().unscaledDeltaTime();
    AdMediation::Tick(delta);
    CrossPromo::Tick(delta);
    // Reminders fall due by the wall clock, whatever the game's time does.
    LocalNotifications::Manager().DeliverDue();
}

} // namespace Sdk
