// The singleton rule, the same for every manager and controller that keeps one instance: a copy
// that arrives with a reloaded scene destroys its own object, and the first stays the instance.
// Not here: the level's GameController and the minimap's MapCanvasController, one per scene, only
// cache what a search finds; the dispatcher removes just its second component, at once (its own
// test). The rate prompt's copy goes at once too, which its own test checks.
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/services/BackEndManager.h"
#include "framework/services/FacebookManager.h"
#include "framework/services/LocalizationManager.h"
#include "framework/services/NotificationsManager.h"
#include "framework/services/RateManager.h"
#include "game/Prefs.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// How each type names its instance.
template <class T> T* InstanceOf() { return T::Instance(); }
template <> Orsel::LocalizationManager* InstanceOf<Orsel::LocalizationManager>() {
    return Orsel::LocalizationManager::instance();
}
template <> SoundController* InstanceOf<SoundController>() { return SoundController::Sound.Get(); }
template <> MusicController* InstanceOf<MusicController>() { return MusicController::Music.Get(); }

template <class T> class SingletonRule : public ::testing::Test {};

using Kept = ::testing::Types<Orsel::AdvertisementManager, Orsel::AnalyticsManager, Orsel::RateManager,
                              Orsel::BackEndManager, Orsel::NotificationsManager, Orsel::LocalizationManager,
                              Orsel::FacebookManager, Prefs, SoundController, MusicController>;
TYPED_TEST_SUITE(SingletonRule, Kept);

TYPED_TEST(SingletonRule, ACopyFromAReloadedSceneDestroysItsOwnObject) {
    TestSupport::WorldFixture fixture;
    auto& world = fixture.world();
    world.RegisterScene(0, "Boot", [](Engine::World& w) {
        auto& object = w.CreateObject("Kept");
        object.AddComponent<TypeParam>();
        w.DontDestroyOnLoad(object);
    });
    world.LoadSceneNow(0);
    fixture.Frames(1);
    TypeParam* first = InstanceOf<TypeParam>();
    ASSERT_NE(first, nullptr);
    world.LoadScene(0);
    fixture.Frames(2);
    EXPECT_EQ(InstanceOf<TypeParam>(), first);
    EXPECT_EQ(world.FindObjectsOfType<TypeParam>().size(), 1u);
    const auto roots = world.RootObjects();
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](auto* root) { return root->Name() == "Kept"; }), 1)
        << "the copy's whole object goes, not only its component";
}

} // namespace
