/*
 * Tests the manager through its static request functions: what a request returns, which adapter
 * serves it, which results reach the caller and which messages go out on the bus. An interstitial
 * request passes the on/off setting, then a gate on the level or on a stored request counter, then
 * a scan of the registered adapters from a start index that can move between requests. Tests
 * usually add fakes, ask for an ad, and then report results through the callback the fake kept.
 * The counter lives in SaveVault, the adapters in the manager's list.
 */
#include "framework/ads/AdvertisementManager.h"

#include "framework/ads/EngineAdsManager.h"
#include "framework/ads/IronsourceManager.h"
#include "framework/ads/LabCaveManager.h"
#include "framework/ads/NotImplementedError.h"
#include "framework/core/SaveVault.h"
#include "sdk/crosspromo/CrossPromo.h"
#include "sdk/crosspromo/CrossPromoConfig.h"
#include "tests/framework/ads/AdsFixture.h"

#include "engine/core/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <limits>

using namespace AdsTest;
using Engine::LogLevel;

namespace {

struct Results {
    std::vector<AdResult> seen;
    InterstitialCallback Callback() {
        // Captures this, so the Results object must outlive the callbacks it hands out.
        return InterstitialCallback::Entry([this](AdResult r) { seen.push_back(r); });
    }
};

class AdvertisementManagerTest : public AdsFixture {};

// With no manager, each call has to come back with its refusal value, and the caller's callback
// must stay silent, not even hearing Failed. The whole series logs the not-initialized warning
// exactly twice, so some of these calls refuse without a word.
TEST_F(AdvertisementManagerTest, StaticOperationsAreSafeWithoutManager) {
    Results results;
    EXPECT_EQ(AdvertisementManager::Instance(), nullptr);
    EXPECT_FALSE(AdvertisementManager::IsInterstitialReady());
    EXPECT_FALSE(AdvertisementManager::IsRewardedVideoReady());
    EXPECT_FALSE(AdvertisementManager::IsBannerReady());
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    EXPECT_FALSE(AdvertisementManager::ShowRewardedVideo());
    EXPECT_FALSE(AdvertisementManager::ShowBanner());
    AdvertisementManager::HideBanner();
    AdvertisementManager::ShowConsentWindow(0);
    AdvertisementManager::ShowAdvertisementTest(0);
    EXPECT_TRUE(results.seen.empty());
    const auto warnings = fx.log->Texts(LogLevel::Warning);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), AdvertisementManager::NotInitializedWarning), 2);
    // The height needs no manager: BannerOperations expects the same 80 with one present.
    EXPECT_FLOAT_EQ(AdvertisementManager::GetBannerHeightInPixels(), 80.0f);
}

// Level 0 means the caller names no level, so the manager counts requests itself and compares the
// new count with fromLevel. With fromLevel 3 the counts 1 and 2 are refused and 3 passes. A
// refusal at the gate is silent, with neither a result nor the log line of an empty scan, which is
// how the two kinds of false can be told apart.
TEST_F(AdvertisementManagerTest, CounterGateRefusesUntilFromLevel) {
    settings.fromLevel = 3;
    MakeManager();
    Results results;
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    EXPECT_EQ(SaveVault::GetInt(AdvertisementManager::LevelsKey, 0), 1);
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    EXPECT_EQ(SaveVault::GetInt(AdvertisementManager::LevelsKey, 0), 2);
    EXPECT_TRUE(results.seen.empty());
    EXPECT_FALSE(fx.log->Contains(LogLevel::Info, AdvertisementManager::NoInterstitialReady));
    // The third passes the gate and reaches the (empty) scan.
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    EXPECT_EQ(SaveVault::GetInt(AdvertisementManager::LevelsKey, 0), 3);
    EXPECT_EQ(results.seen, std::vector<AdResult>{AdResult::Failed});
}

// The switch is looked at before the counter. Requests made while interstitials are off write
// nothing to the vault and so do not bring the gate any nearer.
TEST_F(AdvertisementManagerTest, SwitchedOffInterstitialsLeaveTheCounterAlone) {
    settings.enableInterstitial = false;
    MakeManager();
    AddFake(0);
    Results results;
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    EXPECT_FALSE(AdvertisementManager::IsInterstitialReady());
    EXPECT_FALSE(SaveVault::HasKey(AdvertisementManager::LevelsKey));
    EXPECT_TRUE(results.seen.empty());
}

TEST_F(AdvertisementManagerTest, UnreadableCounterStartsAgain) {
    MakeManager();
    // A string under a key that is read as an int makes the read fail. The manager then takes 0,
    // adds this request and stores 1, so the bad value is replaced. Two warnings result, one from
    // the vault and one from the manager.
    SaveVault::SetString(AdvertisementManager::LevelsKey, "garbage");
    AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any);
    EXPECT_EQ(SaveVault::GetInt(AdvertisementManager::LevelsKey, 0), 1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning,
                                 "SaveVault: key 'ORSEL_levels' holds a System.String, not a System.Int32"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning, "ORSEL: ORSEL_levels unreadable, counting from 0"));
}

// With the selector on, a level passes only if it is not prime: 4, 9 and 15 show an ad, while 2, 7
// and 13 do not. Level 1 is refused too, because IsPrimeNumber returns true for anything below 4.
TEST_F(AdvertisementManagerTest, PrimeSelectorGatesLevels) {
    settings.fromLevel = 100; // not consulted while the selector is on
    MakeManager();
    auto& fake = AddFake(0);
    struct Case {
        int level;
        bool shows;
    };
    for (const Case c : {Case{7, false}, Case{9, true}, Case{2, false}, Case{1, false}, Case{4, true},
                         Case{13, false}, Case{15, true}}) {
        // The counter keeps growing over the loop, so each case is judged by its difference: one
        // more show, or none.
        const int before = fake.interstitialShows;
        EXPECT_EQ(AdvertisementManager::ShowInterstitial(c.level, {}, InterstitialKind::Any), c.shows)
            << c.level;
        EXPECT_EQ(fake.interstitialShows - before, c.shows ? 1 : 0) << c.level;
    }
    // A request that brings its own level leaves the stored counter untouched.
    EXPECT_FALSE(SaveVault::HasKey(AdvertisementManager::LevelsKey));
    // Without the selector the level itself is held against fromLevel, which is 100 here: 9 is
    // refused, and 100 passes because the limit is inclusive.
    manager->usePrimesSelector = false;
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(9, {}, InterstitialKind::Any));
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(100, {}, InterstitialKind::Any));
}

TEST(AdvertisementManagerPrime, NumbersBelowFourCountAsPrime) {
    for (int n : {-3, 0, 1, 2, 3, 5, 7, 11, 13, 97})
        EXPECT_TRUE(AdvertisementManager::IsPrimeNumber(n)) << n;
    // 25 and 49 have no divisor except their own square root, apart from 1 and themselves, so a
    // trial division that stopped just short of the root would take them for primes.
    for (int n : {4, 6, 8, 9, 10, 12, 14, 15, 16, 25, 49, 100})
        EXPECT_FALSE(AdvertisementManager::IsPrimeNumber(n)) << n;
}

TEST_F(AdvertisementManagerTest, NothingReadyFailsAndResumesMusic) {
    MakeManager();
    BusRecorder bus(AdMessages());
    Results results;
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::WinZone));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, AdvertisementManager::NoInterstitialReady));
    // The resume message goes out although no pause came before it, so a listener must cope with
    // an unpause on its own.
    EXPECT_EQ(bus.posts, std::vector<std::string>{AdvertisementManager::UnpauseMusicMessageID});
    EXPECT_EQ(results.seen, std::vector<AdResult>{AdResult::Failed});
}

TEST_F(AdvertisementManagerTest, RewardedNothingReadyReportsFailedWithDefaults) {
    MakeManager();
    AddFake(0).rewardedReady = false;
    BusRecorder bus(AdMessages());
    std::vector<std::tuple<AdResult, std::string, double>> seen;
    const bool shown = AdvertisementManager::ShowRewardedVideo(RewardedAdCallback::Entry(
        [&](AdResult r, const std::string& type, double amount) { seen.emplace_back(r, type, amount); }));
    EXPECT_FALSE(shown);
    ASSERT_EQ(seen.size(), 1u);
    // A failure carries the same reward type and amount as a real reward, so a caller must look at
    // the result before paying anything.
    EXPECT_EQ(seen[0], std::make_tuple(AdResult::Failed, std::string("virtual_currency"), 1.0));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, AdvertisementManager::RewardedNotShown));
    EXPECT_EQ(bus.Count(AdvertisementManager::UnpauseMusicMessageID), 1);
}

// Five requests against three ready adapters show where each scan starts. Sequential moves the
// start on by one after each request and wraps from 2 to 0, giving 0, 1, 2, 0, 1. FirstServed
// starts at 0 each time, so a ready first adapter takes them all.
TEST_F(AdvertisementManagerTest, MediationTypeMovesTheScanStart) {
    struct Case {
        AdvertisementManager::MediationType type;
        std::vector<int> servers;
    };
    for (const auto& c : {Case{AdvertisementManager::MediationType::Sequential, {0, 1, 2, 0, 1}},
                          Case{AdvertisementManager::MediationType::FirstServed, {0, 0, 0, 0, 0}}}) {
        MakeManager();
        manager->mediationType = c.type;
        std::vector<FakeAdapter*> fakes{&AddFake(0), &AddFake(1), &AddFake(2)};
        std::vector<int> servers;
        for (int i = 0; i < 5; ++i) {
            // The counts taken before the request are compared with those after it; the one that
            // changed names the adapter that served.
            std::vector<int> before;
            for (auto* f : fakes)
                before.push_back(f->interstitialShows);
            EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any));
            for (int k = 0; k < 3; ++k)
                if (fakes[k]->interstitialShows != before[k]) servers.push_back(k);
        }
        EXPECT_EQ(servers, c.servers);
        // Destroyed at once, together with the fakes on the same object, so that the next round's
        // manager is the only one.
        world().DestroyImmediate(&manager->gameObject());
    }
}

TEST_F(AdvertisementManagerTest, RandomMediationStaysInTheList) {
    MakeManager();
    manager->mediationType = AdvertisementManager::MediationType::Random;
    AddFake(0);
    AddFake(1);
    // One draw inside the range proves little, so the check is repeated. With two adapters the
    // index must be 0 or 1 each time.
    for (int i = 0; i < 20; ++i) {
        AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any);
        EXPECT_GE(manager->nextIndexForInterstitial, 0);
        EXPECT_LT(manager->nextIndexForInterstitial, 2);
    }
}

// A start index that does not fit the list must be treated as 0. With two adapters, 2 is the first
// value past the end, and the two int limits would expose arithmetic done on the index before its
// range is checked.
TEST_F(AdvertisementManagerTest, AStartOutsideTheListScansFromTheFirst) {
    MakeManager();
    manager->mediationType = AdvertisementManager::MediationType::Sequential;
    auto& first = AddFake(0);
    AddFake(1);
    for (const int start : {2, 7, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        // Each format keeps its own start index, and a show can move it, so the three are set
        // again in each round.
        manager->nextIndexForInterstitial = start;
        manager->nextIndexForRewarded = start;
        manager->nextIndexForBanner = start;
        const int before = first.interstitialShows + first.rewardedShows + first.bannerShows;
        EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any)) << start;
        EXPECT_TRUE(AdvertisementManager::ShowRewardedVideo({})) << start;
        EXPECT_TRUE(AdvertisementManager::ShowBanner()) << start;
        // One show of each format has to land on the first adapter, hence three more than before.
        EXPECT_EQ(first.interstitialShows + first.rewardedShows + first.bannerShows, before + 3) << start;
    }
}

TEST_F(AdvertisementManagerTest, ScanSkipsUnreadyAndUsesFallbackLast) {
    MakeManager();
    auto& first = AddFake(0);
    first.interstitialReady = false;
    auto& fallback = AddFake(-1);
    // The adapter with order -1 goes into a separate fallback slot, so two registrations leave one
    // list entry.
    EXPECT_EQ(manager->_adManagers.size(), 1u);
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any));
    EXPECT_EQ(fallback.interstitialShows, 1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, AdvertisementManager::InterstitialFromFallback));
    // Once a listed adapter is ready again it is preferred, and the fallback is no longer needed.
    first.interstitialReady = true;
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any));
    EXPECT_EQ(first.interstitialShows, 1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "ORSEL: Interstitial from provider 0"));
}

// A cross-promotion popup can take the place of the ad. The request then returns true although no
// adapter was asked, and the caller hears a single Skipped once the popup's time is over. The
// music is neither paused nor resumed.
TEST_F(AdvertisementManagerTest, CrossPromotionPopupSkipsTheScan) {
    Engine::Resources::Load<Sdk::CrossPromoConfig>(Sdk::CrossPromoConfig::kResource)->rule =
        Sdk::CrossPromoConfig::Rule::Always;
    MakeManager();
    auto& fake = AddFake(0);
    BusRecorder bus(AdMessages());
    Results results;
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    EXPECT_EQ(fake.interstitialShows, 0);
    EXPECT_TRUE(results.seen.empty());
    // Half a second more than the popup lasts, so that its end falls inside the wait.
    fx.Seconds(Sdk::CrossPromoConfig::Current().popupSeconds + 0.5f);
    EXPECT_EQ(results.seen, std::vector<AdResult>{AdResult::Skipped});
    EXPECT_TRUE(bus.posts.empty());
}

// The manager wraps the caller's callback and posts messages around it. Pause goes out when the
// show is accepted, before the network has reported anything. Shown then adds no message, Rewarded
// adds the tracking message and Closed resumes the music, while the caller hears the three results
// unchanged and in order.
TEST_F(AdvertisementManagerTest, RewardedReportsFlowThroughTheWrapper) {
    MakeManager();
    auto& fake = AddFake(0);
    std::vector<std::string> order;
    BusRecorder bus(AdMessages());
    auto callback = RewardedAdCallback::Entry(
        [&](AdResult r, const std::string&, double) { order.push_back(std::string("cb:") + ToString(r)); });
    ASSERT_TRUE(AdvertisementManager::ShowRewardedVideo(callback));
    EXPECT_EQ(bus.posts, std::vector<std::string>{AdvertisementManager::PauseMusicMessageID});
    for (auto r : {AdResult::Shown, AdResult::Rewarded, AdResult::Closed})
        fake.rewardedCallback(r, "virtual_currency", 1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"cb:Shown", "cb:Rewarded", "cb:Closed"}));
    EXPECT_EQ(bus.posts, (std::vector<std::string>{AdvertisementManager::PauseMusicMessageID,
                                                   AdvertisementManager::TrackRewardedVideoMessageID,
                                                   AdvertisementManager::UnpauseMusicMessageID}));
}

TEST_F(AdvertisementManagerTest, TheCallersOwnFailureIsNotTheAdapters) {
    MakeManager();
    auto& fake = AddFake(0);
    // With this set, the caller's callback runs inside the adapter's show call. An exception
    // escaping there would look like a failure of the adapter and end the request.
    fake.reportsShown = true;
    BusRecorder bus(AdMessages());
    std::vector<AdResult> heard;
    const auto throwing = [&](AdResult r) {
        heard.push_back(r);
        if (r == AdResult::Shown) throw std::runtime_error("the caller's bug");
    };
    // The throw is caught around the callback and logged with its text. The request still counts
    // as shown, so it returns true and pauses the music, and the caller is not called again with
    // Failed.
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, InterstitialCallback::Entry(throwing),
                                                       InterstitialKind::Any));
    EXPECT_EQ(heard, std::vector<AdResult>{AdResult::Shown});
    EXPECT_EQ(bus.posts, std::vector<std::string>{AdvertisementManager::PauseMusicMessageID});
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Error,
                                 std::string(AdvertisementManager::CallbackFailedLog) + "the caller's bug"));
    heard.clear();
    EXPECT_TRUE(AdvertisementManager::ShowRewardedVideo(
        RewardedAdCallback::Entry([&](AdResult r, const std::string&, double) { throwing(r); })));
    EXPECT_EQ(heard, std::vector<AdResult>{AdResult::Shown});
    EXPECT_EQ(bus.Count(AdvertisementManager::PauseMusicMessageID), 2);
    // Neither ad has reported its end, so nothing may resume the music yet.
    EXPECT_EQ(bus.Count(AdvertisementManager::UnpauseMusicMessageID), 0);
}

TEST_F(AdvertisementManagerTest, TheRequestCounterStopsAtItsLimit) {
    MakeManager();
    settings.fromLevel = 3;
    // Adding one to the largest int would overflow, which is undefined for signed values. The
    // counter must stay at the limit, where it still passes the gate of 3.
    SaveVault::SetInt(AdvertisementManager::LevelsKey, std::numeric_limits<int>::max());
    AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any);
    EXPECT_EQ(SaveVault::GetInt(AdvertisementManager::LevelsKey), std::numeric_limits<int>::max());
}

// Finished is the only one of these results that posts the tracking message, and it does so before
// the music resumes. Closed just resumes the music, and Shown posts nothing.
TEST_F(AdvertisementManagerTest, OnlyFinishedInterstitialsReachAnalytics) {
    MakeManager();
    auto& fake = AddFake(0);
    Results results;
    ASSERT_TRUE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    {
        // Created after the request, so the pause message is not part of the recording. The second
        // block starts with a fresh recorder for the same reason.
        BusRecorder bus(AdMessages());
        fake.interstitialCallback(AdResult::Shown);
        fake.interstitialCallback(AdResult::Closed);
        EXPECT_EQ(bus.posts, std::vector<std::string>{AdvertisementManager::UnpauseMusicMessageID});
    }
    {
        BusRecorder bus(AdMessages());
        fake.interstitialCallback(AdResult::Finished);
        EXPECT_EQ(bus.posts, (std::vector<std::string>{AdvertisementManager::TrackInterstitialMessageID,
                                                       AdvertisementManager::UnpauseMusicMessageID}));
    }
    EXPECT_EQ(results.seen, (std::vector<AdResult>{AdResult::Shown, AdResult::Closed, AdResult::Finished}));
}

// The order is used as a position at the moment of registration, or the end if the list is still
// shorter; the list is not sorted. For 2, 1, 0: 2 goes into the empty list, 1 is put at position 1
// behind it, and 0 is put at the front, giving 0, 2, 1. The time at which adapters register
// therefore matters.
TEST_F(AdvertisementManagerTest, RegistrationFollowsOrder) {
    struct Case {
        std::vector<int> orders;
        std::vector<int> listed; // orders as they end up in the list
    };
    for (const auto& c : {Case{{1, 0}, {0, 1}}, Case{{0, 1, 5}, {0, 1, 5}}, Case{{2, 1, 0}, {0, 2, 1}}}) {
        MakeManager();
        for (int order : c.orders)
            AddFake(order);
        std::vector<int> listed;
        for (const auto& entry : manager->_adManagers)
            listed.push_back(entry.Get()->Order());
        EXPECT_EQ(listed, c.listed);
        world().DestroyImmediate(&manager->gameObject());
    }
}

TEST_F(AdvertisementManagerTest, DestroyedAdapterIsSkipped) {
    MakeManager();
    auto& gone = AddFake(0);
    auto& stays = AddFake(1);
    // The adapter goes without being unregistered, so the scan has to step over an adapter that no
    // longer exists and serve from the next one.
    world().DestroyImmediate(&gone);
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any));
    EXPECT_EQ(stays.interstitialShows, 1);
}

TEST_F(AdvertisementManagerTest, RequestMessagesReachTheScan) {
    MakeManager();
    auto& fake = AddFake(0);
    // The posts below rely on the manager's observers, so it first gets a frame to start.
    fx.Frames(1);
    MessageManager::main().PostNotification(AdvertisementManager::ShowInterstitialMessageID);
    EXPECT_EQ(fake.interstitialShows, 1);
    EXPECT_EQ(fake.lastKind, InterstitialKind::Any);
    // A message without data counts as level 0 and so goes through the request counter.
    EXPECT_EQ(SaveVault::GetInt(AdvertisementManager::LevelsKey, 0), 1);

    // A level travels with the request; a callback of another type counts as none.
    auto data = std::make_shared<MessageData>();
    (*data)["level"] = 7;
    (*data)["callback"] = std::string("not a callback");
    MessageManager::main().PostNotification(AdvertisementManager::ShowInterstitialMessageID, nullptr, data);
    // Still one show: 7 is prime, so the selector refuses the level that came with the message.
    // The string in place of the callback does no harm.
    EXPECT_EQ(fake.interstitialShows, 1);

    Results results;
    data = std::make_shared<MessageData>();
    (*data)["callback"] = results.Callback();
    MessageManager::main().PostNotification(AdvertisementManager::ShowInterstitialMessageID, nullptr, data);
    fake.interstitialCallback(AdResult::Closed);
    EXPECT_EQ(results.seen, std::vector<AdResult>{AdResult::Closed});

    std::vector<AdResult> rewarded;
    data = std::make_shared<MessageData>();
    (*data)["callback"] =
        RewardedAdCallback::Entry([&](AdResult r, const std::string&, double) { rewarded.push_back(r); });
    MessageManager::main().PostNotification(AdvertisementManager::ShowRewardedMessageID, nullptr, data);
    EXPECT_EQ(fake.rewardedShows, 1);
    fake.rewardedCallback(AdResult::Rewarded, "virtual_currency", 1.0);
    EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Rewarded});

    // Disabled: the observers are gone.
    manager->SetEnabled(false);
    MessageManager::main().PostNotification(AdvertisementManager::ShowInterstitialMessageID);
    // Two shows in all: the first post and the one with a real callback. Level 7 was refused, and
    // the last post found no observer.
    EXPECT_EQ(fake.interstitialShows, 2);
}

// A banner request posts its own message and leaves the music alone. The position comes from the
// settings, not from the caller.
TEST_F(AdvertisementManagerTest, BannerOperations) {
    settings.bannerPosition = BannerPosition::top;
    MakeManager();
    auto& fake = AddFake(0);
    BusRecorder bus(AdMessages());
    EXPECT_TRUE(AdvertisementManager::ShowBanner());
    EXPECT_EQ(fake.lastPosition, BannerPosition::top);
    EXPECT_EQ(bus.posts, std::vector<std::string>{AdvertisementManager::BannerShownMessageID});
    AdvertisementManager::HideBanner();
    EXPECT_EQ(fake.bannerHides, 1);
    fake.bannerReady = false;
    EXPECT_FALSE(AdvertisementManager::ShowBanner());
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, AdvertisementManager::BannerNotShown));
    EXPECT_FLOAT_EQ(AdvertisementManager::GetBannerHeightInPixels(), 80.0f);

    settings.enableBanner = false;
    EXPECT_FALSE(AdvertisementManager::ShowBanner());
    AdvertisementManager::HideBanner();
    // With banners switched off, HideBanner no longer reaches the adapter, so the count stays at
    // the one hide from before.
    EXPECT_EQ(fake.bannerHides, 1);
    const auto warnings = fx.log->Texts(LogLevel::Warning);
    // Show and hide each warn once, which makes two. The text ends with the name of the manager's
    // object, given in MakeManager.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         std::string(AdvertisementManager::BannerNotEnabledWarning) + "Advertising"),
              2);
}

// The provider in the middle has no adapter: it is reported as an error and passed over, and the
// one after it is still added. Two entries from three providers are therefore correct.
TEST_F(AdvertisementManagerTest, StartAddsOneAdapterPerProvider) {
    MakeManager(
        {AdvertisementProviders::Ironsource, AdvertisementProviders::AdMob, AdvertisementProviders::LabCave});
    fx.Frames(1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "Provider: Ironsource"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "Provider: LabCave"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, AdvertisementManager::NoManagerForProviderError));
    ASSERT_NE(manager->GetComponent<LabCaveManager>(), nullptr);
    ASSERT_NE(manager->GetComponent<IronsourceManager>(), nullptr);
    EXPECT_EQ(manager->GetComponent<EngineAdsManager>(), nullptr);
    // Registered during their own start, in the order of the settings.
    ASSERT_EQ(manager->_adManagers.size(), 2u);
    // The list holds IAdManager pointers. The cast turns the component pointer into that base, so
    // that the two addresses can be compared.
    EXPECT_EQ(manager->_adManagers[0].Get(),
              static_cast<IAdManager*>(manager->GetComponent<IronsourceManager>()));
    EXPECT_EQ(manager->_adManagers[1].Get(),
              static_cast<IAdManager*>(manager->GetComponent<LabCaveManager>()));
}

TEST_F(AdvertisementManagerTest, NoProvidersIsAnError) {
    MakeManager();
    // The provider list is read when the manager starts, so the error appears only once a frame
    // has run.
    fx.Frames(1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, AdvertisementManager::NoProvidersError));
    EXPECT_TRUE(manager->_adManagers.empty());
}

TEST_F(AdvertisementManagerTest, UnimplementedAdapterOperationsEndTheRequestUncaught) {
    MakeManager({AdvertisementProviders::EngineAds});
    fx.Frames(1);
    // Makes sure the stub is in place; with an empty list the calls below would be refused quietly
    // and never reach it.
    ASSERT_EQ(manager->_adManagers.size(), 1u);
    // The adapter's error reaches the caller: in the game, the entry point that asked.
    EXPECT_THROW(AdvertisementManager::ShowBanner(), NotImplementedError);
    EXPECT_THROW(AdvertisementManager::IsBannerReady(), NotImplementedError);
    EXPECT_THROW(AdvertisementManager::HideBanner(), NotImplementedError);
    EXPECT_THROW(AdvertisementManager::ShowConsentWindow(0), NotImplementedError);
    EXPECT_THROW(AdvertisementManager::ShowAdvertisementTest(0), NotImplementedError);
    // The manager must pass the exception on without logging it as its own error.
    EXPECT_FALSE(fx.log->Contains(LogLevel::Error, "not implemented"));
    // The stub is never ready for the other formats, so those fail cleanly.
    Results results;
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, results.Callback(), InterstitialKind::Any));
    EXPECT_EQ(results.seen, std::vector<AdResult>{AdResult::Failed});
}

// The position is an index into the adapter list. With one adapter only 0 is valid; 3 lies past
// the end and -1 before the start. Both are refused with a warning that names the number, and the
// adapter is not called.
TEST_F(AdvertisementManagerTest, PositionsOutsideTheListAreRefused) {
    MakeManager();
    auto& fake = AddFake(0);
    AdvertisementManager::ShowAdvertisementTest(0);
    EXPECT_EQ(fake.tests, 1);
    AdvertisementManager::ShowAdvertisementTest(3);
    AdvertisementManager::ShowConsentWindow(-1);
    EXPECT_TRUE(
        fx.log->Contains(LogLevel::Warning, std::string(AdvertisementManager::NoProviderAtPosition) + "3"));
    EXPECT_TRUE(
        fx.log->Contains(LogLevel::Warning, std::string(AdvertisementManager::NoProviderAtPosition) + "-1"));
}

// A game component that asks for an interstitial in its frame step, as the level controller does.
struct AsksForAnInterstitial : Engine::Component {
    InterstitialCallback callback;
    bool asked = false;
    void OnUpdate() override {
        if (asked) return;
        // Set before the request, because the request may throw. Set afterwards, it would stay
        // false and the component would ask again in the next frame, which would move the start
        // index once more.
        asked = true;
        AdvertisementManager::ShowInterstitial(0, callback, InterstitialKind::Any);
    }
};

TEST_F(AdvertisementManagerTest, AnAdaptersErrorEndsTheRequestAndReachesTheEnginesGuard) {
    MakeManager();
    // Sequential makes the move of the start index visible; with FirstServed each request would
    // meet the failing adapter again.
    manager->mediationType = AdvertisementManager::MediationType::Sequential;
    auto& failing = AddFake(0);
    failing.failOnShow = true;
    auto& next = AddFake(1);
    BusRecorder bus(AdMessages());
    Results results;
    auto& asker = world().CreateObject("Level").AddComponent<AsksForAnInterstitial>();
    asker.callback = results.Callback();
    // Two frames, to show that the loop goes on after the exception of the first.
    fx.Frames(2);
    // Not caught by the manager: the entry point that asked ends, the engine logs it, the frame
    // goes on. No result reaches the caller and the music was never paused.
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Exception in OnUpdate: network down"));
    EXPECT_TRUE(results.seen.empty());
    EXPECT_TRUE(bus.posts.empty());
    // The start index moved past the failing adapter, as after any scan.
    EXPECT_EQ(manager->nextIndexForInterstitial, 1);
    // The scan now starts at 1 and finds the working adapter. Had it started at 0, the failing one
    // would have thrown again, this time straight into the test.
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any));
    EXPECT_EQ(next.interstitialShows, 1);
}

} // namespace
