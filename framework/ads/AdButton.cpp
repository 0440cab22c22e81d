#include "framework/ads/AdButton.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "framework/ads/AdvertisementManager.h"

namespace Orsel {

namespace {
// Routines end when their component's object is deactivated, and hiding the button deactivates
// it; so the poll runs on a helper object of its own that lives exactly as long as the button.
class AdButtonPoller : public Engine::Component {
public:
    Engine::Ref<AdButton> button;
    void OnStart() override { StartRoutine(Loop()); }

private:
    Engine::Routine Loop() {
        for (;;) {
            AdButton* target = button.Get();
            if (!target) {
                Engine::World::Get().Destroy(&gameObject());
                co_return;
            }
            target->Poll();
            co_await Engine::WaitSeconds{AdButton::PollSeconds};
        }
    }
};
} // namespace

void AdButton::Poll() { gameObject().SetActive(AdvertisementManager::IsRewardedVideoReady()); }

void AdButton::OnStart() {
    // The first poll happens at once, so a button whose video is not ready never shows a frame.
    Poll();
    auto& world = Engine::World::Get();
    auto& object = world.CreateObject("AdButtonPoll " + gameObject().Name());
    world.DontDestroyOnLoad(object);
    auto& poller = object.AddComponent<AdButtonPoller>();
    poller.button = this;
    poller_ = &object;
}

void AdButton::OnDestroy() {
    auto* world = Engine::World::Current();
    if (auto* object = poller_.Get(); object && world) world->Destroy(object);
}

} // namespace Orsel
