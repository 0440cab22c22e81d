/*
 * Runs the adapters against the simulated mediation SDK instead of a fake. The manager's start
 * adds the adapters named in the settings, LabCaveManager initialises the SDK, and the SDK's
 * reports come back through methods such as OnClose and OnError to the caller's callback. Loading
 * and playback take game time, so tests move the clock before they look at a result, and a fill
 * override decides whether anything loads. Other tests cover the stub adapter, which accepts
 * requests and does nothing, and the developer tools of debug builds.
 */
#include "framework/ads/LabCaveManager.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "framework/ads/AdvertisementTestAction.h"
#include "framework/ads/IronsourceManager.h"
#include "framework/ads/LabCaveTest.h"
#include "framework/ads/NotImplementedError.h"
#include "tests/framework/ads/AdsFixture.h"

using namespace AdsTest;
using Engine::LogLevel;

namespace {

class LabCaveManagerTest : public AdsFixture {
protected:
    // Manager with the two listed adapters, started, with every format loaded.
    LabCaveManager& StartLoaded(std::vector<AdvertisementProviders> providers = {
                                    AdvertisementProviders::Ironsource, AdvertisementProviders::LabCave}) {
        // Set before the manager exists, so that the loads begun at its start are already filled.
        // The three seconds afterwards cover both the start and the loading. The provider list
        // must contain LabCave, because the returned reference is that adapter.
        Sdk::SetAdFillOverride(true);
        MakeManager(std::move(providers));
        fx.Seconds(3.0f);
        return *manager->GetComponent<LabCaveManager>();
    }
};

// The order follows the provider list, so the stub at 0 is asked before the mediation adapter at
// 1. It is never ready, and the scan moves on, which is why the log names provider 1.
TEST_F(LabCaveManagerTest, StubIsAskedFirstAndTheMediationAdapterServes) {
    auto& labCave = StartLoaded();
    auto* stub = manager->GetComponent<IronsourceManager>();
    EXPECT_EQ(labCave.Order(), 1);
    EXPECT_EQ(stub->Order(), 0);
    EXPECT_TRUE(Sdk::AdMediation::IsInitialized());
    EXPECT_TRUE(AdvertisementManager::IsInterstitialReady());
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "ORSEL: Interstitial from provider 1"));
    EXPECT_TRUE(Sdk::AdMediation::CurrentAd().has_value());
}

TEST_F(LabCaveManagerTest, KindsChooseZones) {
    auto& labCave = StartLoaded({AdvertisementProviders::LabCave});
    struct Case {
        // A plain int, so that values without a zone of their own can be tried: 9, 42 and -1 must
        // fall back to EndLevel, as 0 and 1 do.
        int kind;
        const char* zone;
    };
    for (const Case c :
         {Case{0, "EndLevel"}, Case{1, "EndLevel"}, Case{2, "Pause"}, Case{3, "Winner"}, Case{4, "Loser"},
          Case{5, "StartLevel"}, Case{6, "NewGame"}, Case{7, "MainMenu"}, Case{8, "LevelUP"},
          Case{9, "EndLevel"}, Case{42, "EndLevel"}, Case{-1, "EndLevel"}}) {
        // Calls the adapter directly, past the manager's gates. The SDK notes the zone at the call
        // itself, so the loop need not wait for an ad to end.
        labCave.ShowInterstitialByKind(static_cast<InterstitialKind>(c.kind), {});
        EXPECT_EQ(Sdk::AdMediation::LastRequestedZone(), c.zone) << c.kind;
    }
    labCave.ShowRewardedVideo({});
    EXPECT_EQ(Sdk::AdMediation::LastRequestedZone(), LabCaveManager::RewardedZone);
}

// Follows a rewarded video from the request to its close. The pause comes with the accepted
// request; the reports arrive as game time passes, with Rewarded before Closed, so the tracking
// message precedes the one that resumes the music.
TEST_F(LabCaveManagerTest, WatchedRewardedVideoPaysThroughTheManager) {
    StartLoaded({AdvertisementProviders::LabCave});
    BusRecorder bus(AdMessages());
    std::vector<AdResult> seen;
    ASSERT_TRUE(AdvertisementManager::ShowRewardedVideo(
        RewardedAdCallback::Entry([&](AdResult r, const std::string& type, double amount) {
            EXPECT_EQ(type, "virtual_currency");
            EXPECT_EQ(amount, 1.0);
            seen.push_back(r);
        })));
    // Half a second longer than the video, so that its close falls inside the wait.
    fx.Seconds(Sdk::AdMediationConfig::Current().rewardedVideoSeconds + 0.5f);
    EXPECT_EQ(seen, (std::vector<AdResult>{AdResult::Shown, AdResult::Rewarded, AdResult::Closed}));
    EXPECT_EQ(bus.posts, (std::vector<std::string>{AdvertisementManager::PauseMusicMessageID,
                                                   AdvertisementManager::TrackRewardedVideoMessageID,
                                                   AdvertisementManager::UnpauseMusicMessageID}));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "RewardedCoins onReward"));
    // The format reloads for the next request.
    EXPECT_FALSE(AdvertisementManager::IsRewardedVideoReady());
    fx.Seconds(3.0f);
    EXPECT_TRUE(AdvertisementManager::IsRewardedVideoReady());
}

// This adapter ends an interstitial with Closed and sends no Finished. The kind LoseZone shows up
// in the log as the zone Loser.
TEST_F(LabCaveManagerTest, InterstitialReportsShownThenClosed) {
    StartLoaded({AdvertisementProviders::LabCave});
    std::vector<AdResult> seen;
    ASSERT_TRUE(AdvertisementManager::ShowInterstitial(
        0, InterstitialCallback::Entry([&](AdResult r) { seen.push_back(r); }), InterstitialKind::LoseZone));
    fx.Seconds(Sdk::AdMediationConfig::Current().interstitialSeconds + 0.5f);
    EXPECT_EQ(seen, (std::vector<AdResult>{AdResult::Shown, AdResult::Closed}));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "Loser OnShow"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "Loser OnClose"));
}

TEST_F(LabCaveManagerTest, SdkErrorsMapByAdType) {
    auto& labCave = StartLoaded({AdvertisementProviders::LabCave});
    std::vector<std::tuple<AdResult, std::string, double>> rewarded;
    int interstitials = 0;
    // Both callbacks are planted by hand, as if a request of each format were waiting, so the test
    // can tell which one a report reaches.
    labCave.rewardedAdCallback = RewardedAdCallback::Entry(
        [&](AdResult r, const std::string& type, double amount) { rewarded.emplace_back(r, type, amount); });
    labCave.interstitialCallback = InterstitialCallback::Entry([&](AdResult) { ++interstitials; });
    labCave.OnError("boom", Sdk::AdType::RewardedVideo, "RewardedCoins");
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0], std::make_tuple(AdResult::Failed, std::string("virtual_currency"), 1.0));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "RewardedCoins OnError boom REWARDED_VIDEO"));
    // Banner reports belong to neither callback. The rewarded count has to stay at 1 and the
    // interstitial count at 0.
    labCave.OnError("no banner", Sdk::AdType::Banner, "game_banner");
    labCave.OnClose(Sdk::AdType::Banner, "net", "game_banner");
    EXPECT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(interstitials, 0);
}

// The SDK's reports are called here with no request made, so there is no callback to hand them to.
// They must be logged and otherwise ignored.
TEST_F(LabCaveManagerTest, ReportWithoutARequestOnlyLogs) {
    auto& labCave = StartLoaded({AdvertisementProviders::LabCave});
    labCave.OnClose(Sdk::AdType::Interstitial, "net", "EndLevel");
    labCave.OnClick(Sdk::AdType::Interstitial, "net", "EndLevel");
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "EndLevel OnClose"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "EndLevel OnClick"));
    EXPECT_TRUE(labCave.isInitialized);
}

TEST_F(LabCaveManagerTest, NothingLoadedReportsFailedFromTheSdk) {
    Sdk::SetAdFillOverride(false);
    MakeManager({AdvertisementProviders::LabCave});
    fx.Seconds(3.0f);
    auto& labCave = *manager->GetComponent<LabCaveManager>();
    std::vector<AdResult> seen;
    // Asks the adapter itself, because the manager would skip an adapter that is not ready and the
    // SDK would never be asked. The Failed expected here is the SDK's own, passed back through the
    // adapter.
    labCave.ShowInterstitialByKind(InterstitialKind::Any,
                                   InterstitialCallback::Entry([&](AdResult r) { seen.push_back(r); }));
    fx.Frames(2);
    EXPECT_EQ(seen, std::vector<AdResult>{AdResult::Failed});
}

TEST_F(LabCaveManagerTest, BannerShowsAtTheSettingsEdge) {
    settings.bannerPosition = BannerPosition::bottom;
    StartLoaded({AdvertisementProviders::LabCave});
    ASSERT_TRUE(AdvertisementManager::ShowBanner());
    fx.Frames(1);
    ASSERT_TRUE(Sdk::AdMediation::VisibleBannerSettings().has_value());
    // The position in the settings has to be translated into the SDK's own edge value; bottom is
    // used here because the fixture's fake starts with top.
    EXPECT_EQ(Sdk::AdMediation::VisibleBannerSettings()->edge, Sdk::BannerSettings::Edge::Bottom);
    EXPECT_TRUE(
        fx.log->Contains(LogLevel::Info, "Showing BANNER (320.0, 50.0) | SimulatedNetwork | game_banner"));
    AdvertisementManager::HideBanner();
    EXPECT_FALSE(Sdk::AdMediation::IsBannerVisible());
}

// With each format off, the adapter still takes its place in the manager's list but leaves the SDK
// alone.
TEST_F(LabCaveManagerTest, AllFormatsOffRegistersWithoutInitialising) {
    settings.enableInterstitial = settings.enableRewardedVideo = settings.enableBanner = false;
    MakeManager({AdvertisementProviders::LabCave});
    fx.Frames(1);
    EXPECT_EQ(manager->_adManagers.size(), 1u);
    EXPECT_FALSE(Sdk::AdMediation::IsInitialized());
}

// The order comes from the adapter's place in the provider list, so one added by hand without
// being listed gets -1. It must then switch itself off and not initialise the SDK. The single list
// entry is the Ironsource stub.
TEST_F(LabCaveManagerTest, UnlistedAdapterDisablesItself) {
    MakeManager({AdvertisementProviders::Ironsource});
    auto& labCave = manager->gameObject().AddComponent<LabCaveManager>();
    fx.Frames(1);
    EXPECT_EQ(labCave.Order(), -1);
    EXPECT_FALSE(labCave.enabled());
    EXPECT_EQ(manager->_adManagers.size(), 1u);
    EXPECT_FALSE(Sdk::AdMediation::IsInitialized());
}

TEST_F(LabCaveManagerTest, TestScreenAndConsent) {
    settings.LabCave_AppKeyAndroid = "key-a";
    auto& labCave = StartLoaded({AdvertisementProviders::LabCave});
    EXPECT_EQ(labCave.AppKeyAndroid(), "key-a");
    AdvertisementManager::ShowAdvertisementTest(0);
    EXPECT_TRUE(Sdk::AdMediation::IsTestScreenOpen());
    // Thrown by the adapter and passed on by the manager, so a caller sees the same exception on
    // either route.
    EXPECT_THROW(labCave.ShowConsentWindow(), NotImplementedError);
    EXPECT_THROW(AdvertisementManager::ShowConsentWindow(0), NotImplementedError);
}

// The stub drops what it is given: it neither calls the callbacks nor keeps the interstitial one.
// A caller that went to it directly would wait for ever for a result, so its readiness has to stay
// false for the manager to pass it over.
TEST_F(LabCaveManagerTest, StubsAreNeverReadyAndNeverCallBack) {
    MakeManager({AdvertisementProviders::Ironsource});
    fx.Frames(1);
    auto& stub = *manager->GetComponent<IronsourceManager>();
    int calls = 0;
    stub.ShowInterstitialByKind(InterstitialKind::Any,
                                InterstitialCallback::Entry([&](AdResult) { ++calls; }));
    stub.ShowRewardedVideo(RewardedAdCallback::Entry([&](AdResult, const std::string&, double) { ++calls; }));
    stub.ShowBanner(BannerPosition::top);
    stub.HideBanner();
    stub.ShowMediationTest();
    EXPECT_FALSE(stub.isInterstitialReady() || stub.IsRewardedVideoReady() || stub.IsBannerReady());
    EXPECT_THROW(stub.ShowConsentWindow(), NotImplementedError);
    // Gives a late callback the chance to show itself before the count is checked.
    fx.Frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(stub.interstitialCallback.Empty());
}

TEST_F(LabCaveManagerTest, DeveloperTestButtonOpensTheTestScreen) {
    // The developer tools stay only in debug builds. The flag is static, so both tests of the
    // tools set it themselves.
    Engine::Application::SetDebugBuild(true);
    StartLoaded({AdvertisementProviders::LabCave});
    auto& buttonObject = world().CreateObject("TestButton");
    auto& button = buttonObject.AddComponent<Engine::Button>();
    buttonObject.AddComponent<LabCaveTest>();
    auto& actionObject = world().CreateObject("TestAction");
    auto& action = actionObject.AddComponent<AdvertisementTestAction>();
    fx.Frames(1);
    EXPECT_TRUE(button.Press());
    EXPECT_TRUE(Sdk::AdMediation::IsTestScreenOpen());
    // Closed again, so that the next check proves the action opened the screen and is not just
    // seeing what the button left open.
    Sdk::AdMediation::CloseTestScreen();
    action.ShowMediationTest(0);
    EXPECT_TRUE(Sdk::AdMediation::IsTestScreenOpen());
    EXPECT_NE(world().FindObject("TestButton"), nullptr);
    EXPECT_NE(world().FindObject("TestAction"), nullptr);
}

TEST_F(LabCaveManagerTest, DeveloperToolsLeaveReleaseBuilds) {
    Engine::Application::SetDebugBuild(false);
    MakeManager();
    auto& buttonObject = world().CreateObject("TestButton");
    buttonObject.AddComponent<Engine::Button>();
    buttonObject.AddComponent<LabCaveTest>();
    world().CreateObject("TestAction").AddComponent<AdvertisementTestAction>();
    // The tools remove their own objects once they run, so frames have to pass before the search.
    fx.Frames(2);
    EXPECT_EQ(world().FindObject("TestButton"), nullptr);
    EXPECT_EQ(world().FindObject("TestAction"), nullptr);
}

} // namespace
