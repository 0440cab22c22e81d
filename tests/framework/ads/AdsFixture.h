/*
 * Lets ad tests play the ad network themselves: they decide what is ready, then fire results by
 * hand through the callbacks the fake has kept. The order of calls matters: edit the settings,
 * call MakeManager, then AddFake for each adapter, because AddFake puts the fake on the current
 * manager's object. A BusRecorder hears only what is posted during its own lifetime, so where a
 * test creates it decides which messages it can compare.
 */
#pragma once
// A bootstrap-like object with a dispatcher and an ad manager over settings made in the test, a
// scriptable adapter, and a recorder of bus messages.
#include "engine/core/World.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/core/MessageSubscription.h"
#include "framework/core/OrselSettings.h"
#include "sdk/ads/AdFillOverride.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/AdMediationConfig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace AdsTest {

using namespace Orsel;

class FakeAdapter : public Engine::Component, public IAdManager {
public:
    int order = 0;
    bool interstitialReady = true, rewardedReady = true, bannerReady = true;
    bool failOnShow = false;   // the network raises instead of showing
    bool reportsShown = false; // reports Shown from inside its show call, as real networks may
    int interstitialShows = 0, rewardedShows = 0, bannerShows = 0, bannerHides = 0, tests = 0;
    InterstitialKind lastKind = InterstitialKind::Static;
    BannerPosition lastPosition = BannerPosition::top;
    InterstitialCallback interstitialCallback;
    RewardedAdCallback rewardedCallback;

    int Order() const override { return order; }
    bool isInterstitialReady() override { return interstitialReady; }
    bool IsRewardedVideoReady() override { return rewardedReady; }
    bool IsBannerReady() override { return bannerReady; }
    void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback cb) override {
        // Thrown before the counter and the callback are touched, so a failed show looks to the
        // test as if none had happened.
        if (failOnShow) throw std::runtime_error("network down");
        ++interstitialShows;
        lastKind = kind;
        interstitialCallback = cb;
        // Called last, when the show is counted and the callback stored. A callback that throws
        // therefore still leaves a counted show, and the test can go on reporting through the
        // stored copy.
        if (reportsShown) cb(AdResult::Shown);
    }
    void ShowRewardedVideo(RewardedAdCallback cb) override {
        ++rewardedShows;
        rewardedCallback = cb;
        if (reportsShown) cb(AdResult::Shown, "virtual_currency", 1.0);
    }
    void ShowMediationTest() override { ++tests; }
    void ShowConsentWindow() override {}
    void ShowBanner(BannerPosition position) override {
        ++bannerShows;
        lastPosition = position;
    }
    void HideBanner() override { ++bannerHides; }
};

// Records the names of the messages it observes, in order.
class BusRecorder {
public:
    // The observers capture this, so a recorder must stay where it was built and not be copied or
    // moved.
    explicit BusRecorder(const std::vector<std::string>& names) {
        for (const auto& name : names)
            subscriptions_.emplace_back(name, MessageObserver([this](Message& m) { posts.push_back(m.ID); }));
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& p : posts)
            n += p == name;
        return n;
    }
    std::vector<std::string> posts;

private:
    // Declared after posts and so destroyed before it: the subscriptions are gone before the list
    // their observers write to.
    std::vector<MessageSubscription> subscriptions_;
};

// Messages the manager sends out. The ids that request an ad are left out, so a request made over
// the bus does not appear in a recording.
inline std::vector<std::string> AdMessages() {
    return {AdvertisementManager::PauseMusicMessageID, AdvertisementManager::UnpauseMusicMessageID,
            AdvertisementManager::BannerShownMessageID, AdvertisementManager::TrackInterstitialMessageID,
            AdvertisementManager::TrackRewardedVideoMessageID};
}

class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        // This state is reached through statics and would carry over from an earlier test, so it
        // is cleared before the scene is built.
        Sdk::AdMediation::Reset();
        Sdk::SetAdFillOverride(std::nullopt);
        root = &world().CreateObject("Bootstrap");
        root->AddComponent<Dispatcher>();
    }

    Engine::World& world() { return fx.world(); }

    // The manager on its own object under the root; `providers` go into the settings.
    AdvertisementManager& MakeManager(std::vector<AdvertisementProviders> providers = {}) {
        settings.advertisementProviders = std::move(providers);
        auto& object = world().CreateObject("Advertising", root);
        manager = &object.AddComponent<AdvertisementManager>();
        // The manager gets a pointer, not a copy, so a test can still change the settings after
        // this call. It is set before a frame runs, in time for the manager's start to read the
        // provider list.
        manager->settings = &settings;
        return *manager;
    }

    FakeAdapter& AddFake(int order) {
        auto& fake = manager->gameObject().AddComponent<FakeAdapter>();
        // Must precede the registration, which places the adapter by its order; -1 makes it the
        // fallback instead of a list entry.
        fake.order = order;
        manager->RegisterAdManager(&fake);
        return fake;
    }

    TestSupport::WorldFixture fx;
    OrselSettings settings;
    Engine::GameObject* root = nullptr;
    AdvertisementManager* manager = nullptr;
};

} // namespace AdsTest
