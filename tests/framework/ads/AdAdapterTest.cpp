// What the three adapters share through their base: each reads its own network's texts from the
// manager's settings and takes the place of its own provider in the manager's list.
#include "framework/ads/AdAdapter.h"

#include "framework/ads/EngineAdsManager.h"
#include "framework/ads/IronsourceManager.h"
#include "framework/ads/LabCaveManager.h"
#include "tests/framework/ads/AdsFixture.h"

#include <functional>

using namespace AdsTest;

namespace {

using AdAdapterTest = AdsFixture;

// One row per adapter. The functions hide the concrete type, so a single loop can check adapters
// whose properties have different names.
struct AdapterCase {
    const char* name;
    std::function<AdAdapter*(Engine::GameObject&)> find;
    int order; // in the list below
    std::function<std::string(AdAdapter&)> android, ios;
    const char* expectedAndroid;
    const char* expectedIos;
};

// Yields null when the object has no such component, which the loop asserts against before using
// the result.
template <class T> std::function<AdAdapter*(Engine::GameObject&)> Find() {
    return [](Engine::GameObject& object) -> AdAdapter* { return object.GetComponent<T>(); };
}
// Wraps a getter of the concrete class so that it can be called through the base. The cast is
// unchecked, so a row must use the same T here as in its Find.
template <class T> std::function<std::string(AdAdapter&)> Read(std::string (T::*property)() const) {
    return [property](AdAdapter& adapter) { return (static_cast<T&>(adapter).*property)(); };
}

TEST_F(AdAdapterTest, EachAdapterReadsItsOwnNetworksTextsAndTakesItsProvidersPlace) {
    settings.LabCave_AppKeyAndroid = "lab-android";
    settings.LabCave_AppKeyIOS = "lab-ios";
    settings.Ironsource_AppKeyAndroid = "iron-android";
    settings.Ironsource_AppKeyIOS = "iron-ios";
    settings.EngineAds_GameIdAndroid = "engine-android";
    settings.EngineAds_GameIdIOS = "engine-ios";
    settings.enableInterstitial = settings.enableRewardedVideo = settings.enableBanner = false;
    // The position in this list is the order each adapter must report: EngineAds 0, LabCave 1,
    // Ironsource 2.
    MakeManager({AdvertisementProviders::EngineAds, AdvertisementProviders::LabCave,
                 AdvertisementProviders::Ironsource});
    fx.Frames(1);
    const AdapterCase cases[] = {
        {"EngineAds", Find<EngineAdsManager>(), 0, Read(&EngineAdsManager::GoogleGameID),
         Read(&EngineAdsManager::AppleGameID), "engine-android", "engine-ios"},
        {"LabCave", Find<LabCaveManager>(), 1, Read(&LabCaveManager::AppKeyAndroid),
         Read(&LabCaveManager::AppKeyIOS), "lab-android", "lab-ios"},
        {"Ironsource", Find<IronsourceManager>(), 2, Read(&IronsourceManager::AppKeyAndroid),
         Read(&IronsourceManager::AppKeyIOS), "iron-android", "iron-ios"},
    };
    ASSERT_EQ(manager->_adManagers.size(), 3u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdAdapter* adapter = c.find(manager->gameObject());
        ASSERT_NE(adapter, nullptr);
        // Compares addresses: the adapter must use the very settings object of the fixture, not
        // one with equal contents.
        EXPECT_EQ(adapter->settings(), &settings);
        EXPECT_EQ(adapter->Order(), c.order);
        EXPECT_TRUE(adapter->enabled());
        EXPECT_EQ(c.android(*adapter), c.expectedAndroid);
        EXPECT_EQ(c.ios(*adapter), c.expectedIos);
    }
}

// An adapter finds its settings through a manager above it. Alone it must answer harmlessly: no
// settings, order -1 as in no place in a list, and an empty key instead of a read through null.
TEST_F(AdAdapterTest, WithoutAManagerAboveAnAdapterHasNoSettingsAndDisablesItself) {
    auto& adapter = world().CreateObject("Alone").AddComponent<IronsourceManager>();
    fx.Frames(1);
    EXPECT_EQ(adapter.settings(), nullptr);
    EXPECT_EQ(adapter.Order(), -1);
    EXPECT_EQ(adapter.AppKeyAndroid(), "");
    // Checked after a frame has run, by which time the adapter has switched itself off.
    EXPECT_FALSE(adapter.enabled());
}

} // namespace
