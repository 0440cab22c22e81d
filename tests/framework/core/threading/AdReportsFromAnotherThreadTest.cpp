// An ad network's SDK may report from a thread of its own. The ad manager's result wrapper then
// posts its analytics messages there, the analytics manager only raises its flags, and the
// caller's callback and the milestone count both happen on the main thread.
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/core/SaveVault.h"

#include "tests/framework/core/threading/ThreadingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Orsel;
using ThreadingTest::DispatcherWorld;
using ThreadingTest::OnOtherThread;

namespace {

// Always ready; keeps the wrappers it is handed so that the test can report through them.
class ThreadedNetwork : public Engine::Component, public IAdManager {
public:
    InterstitialCallback interstitial;
    RewardedAdCallback rewarded;

    int Order() const override { return 0; }
    bool isInterstitialReady() override { return true; }
    bool IsRewardedVideoReady() override { return true; }
    bool IsBannerReady() override { return false; }
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback callback) override {
        interstitial = callback;
    }
    void ShowRewardedVideo(RewardedAdCallback callback) override { rewarded = callback; }
    void ShowMediationTest() override {}
    void ShowConsentWindow() override {}
    void ShowBanner(BannerPosition) override {}
    void HideBanner() override {}
};

struct Heard {
    AdResult result;
    std::thread::id thread;
    bool operator==(const Heard&) const = default;
};

TEST(AdReportsFromAnotherThread, ReachTheCallerAndTheMilestoneCountOnTheMainThread) {
    DispatcherWorld fixture;
    OrselSettings settings;
    settings.enableInterstitial = true;
    settings.fromLevel = 0;
    settings.enableRewardedVideo = true;
    settings.LoadAnalyticsModule = true;
    settings.analyticsProviders = {AnalyticsProviders::Firebase}; // active, with no back-end to call
    auto& root = fixture.world().CreateObject("Bootstrap");
    auto& ads = fixture.world().CreateObject("Advertising", &root).AddComponent<AdvertisementManager>();
    ads.settings = &settings;
    auto& network = ads.gameObject().AddComponent<ThreadedNetwork>();
    ads.RegisterAdManager(&network);
    fixture.world().CreateObject("Analytics", &root).AddComponent<AnalyticsManager>().settings = &settings;
    fixture.Frames(1);
    const std::thread::id main = std::this_thread::get_id();

    std::vector<Heard> interstitials; // touched on the main thread only
    ASSERT_TRUE(
        AdvertisementManager::ShowInterstitial(0, InterstitialCallback::Entry([&](AdResult r) {
                                                   interstitials.push_back({r, std::this_thread::get_id()});
                                               }),
                                               InterstitialKind::Any));
    OnOtherThread([&] { network.interstitial(AdResult::Finished); });
    EXPECT_TRUE(interstitials.empty()); // queued for the main thread, not run on the SDK's
    ASSERT_TRUE(fixture.PumpUntil([&] { return !interstitials.empty(); }));
    fixture.Frames(1);
    EXPECT_EQ(interstitials, (std::vector<Heard>{{AdResult::Finished, main}}));
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::InterstitialsKey, 0), 1);

    std::vector<Heard> videos;
    ASSERT_TRUE(AdvertisementManager::ShowRewardedVideo(
        RewardedAdCallback::Entry([&](AdResult r, const std::string&, double) {
            videos.push_back({r, std::this_thread::get_id()});
        })));
    OnOtherThread([&] {
        for (AdResult r : {AdResult::Shown, AdResult::Rewarded, AdResult::Closed})
            network.rewarded(r, "virtual_currency", 1.0);
    });
    ASSERT_TRUE(fixture.PumpUntil([&] { return videos.size() == 3; }));
    fixture.Frames(1);
    EXPECT_EQ(videos, (std::vector<Heard>{
                          {AdResult::Shown, main}, {AdResult::Rewarded, main}, {AdResult::Closed, main}}));
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::RewardedKey, 0), 1);
}

} // namespace
