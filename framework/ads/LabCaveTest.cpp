/*
 * Wires the button on the same object to the ad manager's test screen, asking for index 0. Without
 * a Button component no listener is added.
 */
#include "framework/ads/LabCaveTest.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/ads/AdvertisementManager.h"

namespace Orsel {

void LabCaveTest::OnStart() {
    if (!Engine::Application::isDebugBuild()) Engine::World::Get().Destroy(&gameObject());
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick.AddListener(Engine::ClickEvent::Listener::Bind(this, &LabCaveTest::OnClick));
}

void LabCaveTest::OnClick() { AdvertisementManager::ShowAdvertisementTest(0); }

} // namespace Orsel
