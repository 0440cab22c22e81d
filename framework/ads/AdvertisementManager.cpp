/*
 * Serves ad requests from an ordered list of adapters. A static call or a bus message reaches the
 * live instance and passes the settings switch and, for interstitials, a level gate; Scan then
 * hands the request to the first ready adapter. Interstitial and rewarded callbacks travel inside
 * a wrapper that posts the analytics and music messages during the adapter's report and queues the
 * caller's part on the Dispatcher. OnCreate has to claim the instance before OnEnable subscribes,
 * and a scan finds only adapters that have registered by then. Each request type keeps its own
 * start index.
 */
#include "framework/ads/AdvertisementManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Saturating.h"
#include "framework/ads/EngineAdsManager.h"
#include "framework/ads/IronsourceManager.h"
#include "framework/ads/LabCaveManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/LogoSceneManager.h"
#include "framework/core/SaveVault.h"
#include "framework/core/SingletonComponent.h"
#include "sdk/SdkRandom.h"
#include "sdk/crosspromo/CrossPromo.h"

#include <cmath>
#include <exception>

namespace Orsel {

Engine::Ref<AdvertisementManager> AdvertisementManager::_instance;

namespace {

bool IsInfo() { return Engine::Log::IsEnabled(Engine::LogLevel::Info); }

void Post(const char* messageID) { MessageManager::main().PostNotification(messageID); }

// Results 0..4 end the ad on screen; Rewarded and Shown do not.
bool EndsAd(AdResult result) {
    // Leans on the enum's numbering: a result added after Closed (4) would count as not ending the
    // ad, so it would post no unpause message.
    return static_cast<std::int32_t>(result) <= static_cast<std::int32_t>(AdResult::Closed);
}

// A failure inside the caller's own callback is the caller's, not the adapter's: it is logged and
// stays here, so it never travels back through an adapter's report and ends the request as failed.
template <class Call> void CallCaller(const Call& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(AdvertisementManager::CallbackFailedLog) + e.what());
    } catch (...) {
        Engine::Log::Error(AdvertisementManager::CallbackFailedLog);
    }
}

// The callback that the adapter receives: it reports to analytics, resumes the music and hands
// the caller's callback to the main thread, for as many reports as the adapter sends.
InterstitialCallback InterstitialWrapper(InterstitialCallback callback) {
    // The entry owns the caller's chain, because the adapter may report long after the request has
    // returned.
    return InterstitialCallback::Entry([callback = std::move(callback)](AdResult result) {
        if (result == AdResult::Finished) Post(AdvertisementManager::TrackInterstitialMessageID);
        if (EndsAd(result)) Post(AdvertisementManager::UnpauseMusicMessageID);
        // An empty chain queues nothing. Otherwise the queued call takes its own copies, since
        // this report may be over when it runs.
        if (!callback.Empty())
            Dispatcher::InvokeAsync([callback, result] { CallCaller([&] { callback(result); }); });
    });
}

RewardedAdCallback RewardedWrapper(RewardedAdCallback callback) {
    return RewardedAdCallback::Entry(
        [callback = std::move(callback)](AdResult result, const std::string& type, double amount) {
            // Rewarded is what counts here, where the interstitial wrapper counts Finished. An
            // adapter that reports Rewarded and then Closed posts the tracking message for the
            // first and the unpause message for the second.
            if (result == AdResult::Rewarded) Post(AdvertisementManager::TrackRewardedVideoMessageID);
            if (EndsAd(result)) Post(AdvertisementManager::UnpauseMusicMessageID);
            // The type parameter is a reference; capturing it by value gives the queued call a
            // string of its own.
            if (!callback.Empty())
                Dispatcher::InvokeAsync([callback, result, type, amount] {
                    CallCaller([&] { callback(result, type, amount); });
                });
        });
}

// The adapter of that type on the manager's own object, added when there is none, and enabled.
template <class Adapter> void UseAdapter(Engine::Component& manager) {
    // Looking first keeps it to one adapter when the scene already holds one or the settings list
    // a provider twice.
    auto* adapter = manager.GetComponent<Adapter>();
    if (!adapter) adapter = &manager.gameObject().AddComponent<Adapter>();
    adapter->SetEnabled(true);
}

// An adapter's failure (an operation a network does not offer, above all) ends the request
// with an error line instead of travelling up into a button handler or the frame.
template <class Callback> bool ReadCallback(const Message& message, Callback& out) {
    // Each early return leaves the output as it was, which for both message handlers means an
    // empty chain.
    if (!message.data) return false;
    auto it = message.data->find("callback");
    if (it == message.data->end()) return false;
    // The pointer form of any_cast yields null on a mismatch instead of throwing. It matches exact
    // types only, so a whole chain and a single entry need separate attempts.
    if (auto* chain = std::any_cast<Callback>(&it->second)) {
        out = *chain;
        return true;
    }
    if (auto* single = std::any_cast<typename Callback::Entry>(&it->second)) {
        out = Callback(*single);
        return true;
    }
    return false;
}

} // namespace

AdvertisementManager::AdvertisementManager() {
    showInterstitialMessageObserver =
        MessageObserver::Bind<&AdvertisementManager::OnShowInterstitialMessage>(this);
    showRewardedMessageObserver = MessageObserver::Bind<&AdvertisementManager::OnShowRewardedMessage>(this);
}

AdvertisementManager::~AdvertisementManager() = default;

AdvertisementManager* AdvertisementManager::Instance() { return _instance.Get(); }

// Keeps the first settings found. While there are none, each call searches again, so an early call
// by an adapter does not fix an empty answer.
OrselSettings* AdvertisementManager::ResolveSettings() {
    if (!settings) {
        if (auto* logo = GetComponentInParent<LogoSceneManager>()) settings = logo->settings();
    }
    return settings;
}

// These getters read the field without resolving it. Until settings are known, the switches read
// as off, the numbers as 0 and the banner position as bottom.
bool AdvertisementManager::EnableInterstitial() const { return settings && settings->enableInterstitial; }
int AdvertisementManager::Level() const { return settings ? settings->fromLevel : 0; }
bool AdvertisementManager::EnableRewardedVideo() const { return settings && settings->enableRewardedVideo; }
bool AdvertisementManager::EnableBanner() const { return settings && settings->enableBanner; }
BannerPosition AdvertisementManager::bannerPosition() const {
    return settings ? settings->bannerPosition : BannerPosition::bottom;
}
int AdvertisementManager::videoRewardAmount() const { return settings ? settings->videoRewardAmount : 0; }

// --- lifecycle

void AdvertisementManager::OnCreate() { duplicate_ = !ClaimSingleton(_instance, *this); }

void AdvertisementManager::OnEnable() {
    // A duplicate must stay off the bus: its handler calls the static entry, so one message would
    // start two requests.
    if (duplicate_) return;
    showInterstitialSubscription_.Subscribe(ShowInterstitialMessageID, showInterstitialMessageObserver);
    showRewardedSubscription_.Subscribe(ShowRewardedMessageID, showRewardedMessageObserver);
}

void AdvertisementManager::OnDisable() {
    showInterstitialSubscription_.Reset();
    showRewardedSubscription_.Reset();
}

void AdvertisementManager::OnDestroy() {
    // The observers are bound to this object, so the subscriptions have to go before it does,
    // whether or not a disable came first.
    OnDisable();
    // The comparison keeps a duplicate from clearing the instance that another manager holds.
    if (_instance.Get() == this) _instance.Reset();
}

void AdvertisementManager::OnStart() {
    if (duplicate_) return;
    // Resolving comes first because AddAdapters reads the provider list from the field.
    ResolveSettings();
    AddAdapters();
}

void AdvertisementManager::AddAdapters() {
    if (!settings || settings->advertisementProviders.empty()) {
        Engine::Log::Error(NoProvidersError, this);
        return;
    }
    // This only adds and enables components. They enter _adManagers through RegisterAdManager, at
    // the place their own Order() gives.
    for (auto provider : settings->advertisementProviders) {
        switch (provider) {
        case AdvertisementProviders::LabCave:
            Engine::Log::Info("Provider: LabCave", this);
            UseAdapter<LabCaveManager>(*this);
            break;
        case AdvertisementProviders::Ironsource:
            Engine::Log::Info("Provider: Ironsource", this);
            UseAdapter<IronsourceManager>(*this);
            break;
        case AdvertisementProviders::EngineAds:
            Engine::Log::Info("Provider: EngineAds", this);
            UseAdapter<EngineAdsManager>(*this);
            break;
        // An unknown provider is logged and passed over; those after it are still added.
        default:
            Engine::Log::Error(NoManagerForProviderError, this);
            break;
        }
    }
}

// The flag is ignored, so the save file is flushed on pausing and on resuming alike.
void AdvertisementManager::OnPause(bool) {
    Dispatcher::InvokeAsync([] { SaveVault::Flush(); });
}

void AdvertisementManager::OnQuit() {
    Dispatcher::InvokeAsync([] { SaveVault::Flush(); });
}

// --- registration and the scan

void AdvertisementManager::RegisterAdManager(IAdManager* adManager) {
    if (!adManager) return;
    int order = adManager->Order();
    const int count = static_cast<int>(_adManagers.size());
    // Inserting beyond the end would be undefined, so a high order is cut to the end: order 3 with
    // one adapter listed becomes index 1.
    if (order > count) order = count;
    // A negative order makes the adapter the fallback in place of any earlier one. An AdAdapter
    // with a negative order switches itself off before it would register.
    if (order >= 0)
        _adManagers.insert(_adManagers.begin() + order, Engine::InterfaceRef<IAdManager>(adManager));
    else
        fallbackManager = Engine::InterfaceRef<IAdManager>(adManager);
}

IAdManager* AdvertisementManager::FindReady(int start, bool (IAdManager::*ready)(), int& position) {
    const int count = static_cast<int>(_adManagers.size());
    // A start outside the list (the fields are public, a scene may set them) scans from the first.
    int index = start >= 0 && start < count ? start : 0;
    // Asks each position at most once, wrapping at the end: with three adapters and start 2 the
    // order is 2, 0, 1.
    for (int tried = 0; tried < count; ++tried) {
        IAdManager* adapter = _adManagers[index].Get();
        // A reference that reads as null keeps its slot and is skipped, so the other positions do
        // not shift.
        if (adapter && (adapter->*ready)()) {
            position = index;
            return adapter;
        }
        index = index + 1 >= count ? 0 : index + 1;
    }
    // The fallback is asked only after the whole list had nothing ready; position -1 makes Scan
    // log its separate line.
    if (IAdManager* fallback = fallbackManager.Get(); fallback && (fallback->*ready)()) {
        position = -1;
        return fallback;
    }
    return nullptr;
}

// Neither reads nor moves a start index, so frequent polling, as AdButton does, leaves the
// rotation alone.
bool AdvertisementManager::AnyReady(bool (IAdManager::*ready)()) {
    for (const auto& entry : _adManagers)
        if (IAdManager* adapter = entry.Get(); adapter && (adapter->*ready)()) return true;
    IAdManager* fallback = fallbackManager.Get();
    return fallback && (fallback->*ready)();
}

void AdvertisementManager::MoveIndex(int& index) {
    const int count = static_cast<int>(_adManagers.size());
    switch (mediationType) {
    case MediationType::FirstServed:
        index = 0;
        break;
    // Steps from the old start, not from the adapter that served: with three adapters and start 0,
    // the next start is 1 even if position 2 took the request. After start 2 it returns to 0.
    case MediationType::Sequential:
        // Compared before the addition, which would overflow at the largest start.
        index = index >= count - 1 ? 0 : index + 1;
        break;
    case MediationType::Random:
        // An empty list gives 0 without asking for a random number from an empty range.
        index = count > 0 ? Sdk::RandomIndex(count) : 0;
        break;
    }
}

IAdManager* AdvertisementManager::AdapterAt(int index) {
    // The static callers pass their index on unchecked, so the range is tested before the vector
    // is read. The result may still be null for a listed adapter that is gone, and the callers
    // test for that.
    if (index < 0 || index >= static_cast<int>(_adManagers.size())) {
        Engine::Log::Warning(NoProviderAtPosition + std::to_string(index), this);
        return nullptr;
    }
    return _adManagers[static_cast<std::size_t>(index)].Get();
}

bool AdvertisementManager::WillShowInterstitial(int currentLevel) {
    // The switch is tested before anything is counted, so requests made while interstitials are
    // off do not raise the stored number.
    if (!EnableInterstitial()) return false;
    // Zero or less means that the caller gave no level; the number of such requests then stands in
    // for it.
    if (currentLevel <= 0) {
        int levels = 0;
        if (auto stored = SaveVault::TryGetInt(LevelsKey, 0)) {
            levels = *stored;
        } else {
            // A value of another type under our key: count again from the start.
            Engine::Log::Warning(std::string("ORSEL: ") + LevelsKey + " unreadable, counting from 0", this);
            SaveVault::DeleteKey(LevelsKey);
        }
        // Saturating at the largest int keeps the count from wrapping to a negative number, which
        // would close the gate again.
        levels = Engine::SaturatingAdd(levels, 1);
        // Stored before the comparison, so refused requests count too. With Level() at 3 and
        // nothing stored, the first two requests are refused, and the third and later ones pass.
        SaveVault::SetInt(LevelsKey, levels);
        return levels >= Level();
    }
    // With the selector on, Level() plays no part: levels 1, 2, 3, 5 and 7 show no interstitial,
    // while 4, 6, 8 and 9 may.
    if (usePrimesSelector) return !IsPrimeNumber(currentLevel);
    return currentLevel >= Level();
}

bool AdvertisementManager::IsPrimeNumber(int n) {
    // Every number below 4 counts as prime here, 1 included, and negative numbers never reach the
    // square root.
    if (n < 4) return true;
    // A composite number has a divisor no larger than its root. For 25 the limit is 5, which the
    // loop must still try, hence the inclusive comparison.
    const int limit = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int d = 2; d <= limit; ++d)
        if (n % d == 0) return false;
    return true;
}

template <class Handover>
bool AdvertisementManager::Scan(int& index, bool (IAdManager::*ready)(), const ScanLines& lines,
                                Handover&& handover) {
    // An adapter's error is not caught here: it ends the request and reaches the entry point that
    // asked (the engine's guard logs it). The start index still moves, as after every scan, so the
    // next request does not begin at the adapter that failed.
    struct MoveAfterScan {
        AdvertisementManager& manager;
        // Refers to the request type's own member, so the move is kept for the next request.
        int& index;
        ~MoveAfterScan() { manager.MoveIndex(index); }
    } moveAfterScan{*this, index};
    // FindReady writes this only when it returns an adapter, so it is read only after the null
    // check.
    int position = 0;
    IAdManager* adapter = FindReady(index, ready, position);
    if (!adapter) {
        Engine::Log::Info(lines.notShown, this);
        return false;
    }
    // Tested first so that the line is not put together when Info is switched off.
    if (IsInfo())
        Engine::Log::Info(position >= 0 ? lines.fromProvider + std::to_string(position)
                                        : std::string(lines.fromFallback),
                          this);
    // True means that an adapter took the request, not that the ad was watched; that comes later
    // through the callback.
    handover(*adapter);
    return true;
}

bool AdvertisementManager::_ShowInterstitial(InterstitialKind kind, const InterstitialCallback& callback) {
    // Built before the scan because both outcomes use it: an adapter receives it, or it is called
    // below with Failed.
    auto wrapper = InterstitialWrapper(callback);
    const bool shown = Scan(nextIndexForInterstitial, &IAdManager::isInterstitialReady,
                            {InterstitialFromProvider, InterstitialFromFallback, NoInterstitialReady},
                            [&](IAdManager& adapter) {
                                adapter.ShowInterstitialByKind(kind, wrapper);
                                Post(PauseMusicMessageID);
                            });
    // Going through the wrapper queues Failed for the caller, who therefore gets both a false
    // return and a callback. It also posts the unpause message.
    if (!shown) wrapper(AdResult::Failed);
    return shown;
}

bool AdvertisementManager::_ShowRewardedVideo(const RewardedAdCallback& callback) {
    auto wrapper = RewardedWrapper(callback);
    const bool shown =
        Scan(nextIndexForRewarded, &IAdManager::IsRewardedVideoReady,
             {RewardedFromProvider, RewardedFromFallback, RewardedNotShown}, [&](IAdManager& adapter) {
                 adapter.ShowRewardedVideo(wrapper);
                 Post(PauseMusicMessageID);
             });
    // The currency name and the amount of 1.0 are filled in even for Failed, so a caller must look
    // at the result before granting anything.
    if (!shown) wrapper(AdResult::Failed, RewardType, 1.0);
    return shown;
}

bool AdvertisementManager::_ShowBanner() {
    const BannerPosition position = bannerPosition();
    const bool shown = Scan(nextIndexForBanner, &IAdManager::IsBannerReady,
                            {BannerFromProvider, BannerFromFallback, BannerNotShown},
                            [position](IAdManager& adapter) { adapter.ShowBanner(position); });
    // Posted only when an adapter took the banner. Banners have no callback wrapper and do not
    // pause the music.
    if (shown) Post(BannerShownMessageID);
    return shown;
}

void AdvertisementManager::_HideBanner() {
    for (const auto& entry : _adManagers)
        if (IAdManager* adapter = entry.Get()) adapter->HideBanner();
}

// --- static operations

bool AdvertisementManager::IsReady(bool (AdvertisementManager::*enabled)() const,
                                   bool (IAdManager::*ready)()) {
    auto* m = Instance();
    // No manager or a switched-off ad type answers false before an adapter is asked.
    if (!m || !(m->*enabled)()) return false;
    return m->AnyReady(ready);
}

// The level gate is not consulted, since asking it without a level would count a request.
// ShowInterstitial may therefore still refuse after this returned true.
bool AdvertisementManager::IsInterstitialReady() {
    return IsReady(&AdvertisementManager::EnableInterstitial, &IAdManager::isInterstitialReady);
}

bool AdvertisementManager::IsRewardedVideoReady() {
    return IsReady(&AdvertisementManager::EnableRewardedVideo, &IAdManager::IsRewardedVideoReady);
}

bool AdvertisementManager::IsBannerReady() {
    return IsReady(&AdvertisementManager::EnableBanner, &IAdManager::IsBannerReady);
}

bool AdvertisementManager::ShowInterstitial(int currentLevel, InterstitialCallback callback,
                                            InterstitialKind kind) {
    auto* m = Instance();
    // A refusal here returns false without calling the callback, unlike a scan that finds nothing,
    // which also reports Failed. The gate runs before the cross promotion, so a request that ends
    // in a popup has been counted too.
    if (!m || !m->WillShowInterstitial(currentLevel)) return false;
    // The popup's two arguments are dropped: the caller hears Skipped whatever they say.
    const bool promoted = Sdk::CrossPromo::ShowPopup([callback](bool, const std::string&) {
        if (!callback.Empty())
            Dispatcher::InvokeAsync([callback] { CallCaller([&] { callback(AdResult::Skipped); }); });
    });
    // No adapter was asked, so the interstitial start index stays where it was.
    if (promoted) return true;
    return m->_ShowInterstitial(kind, callback);
}

bool AdvertisementManager::ShowRewardedVideo(RewardedAdCallback callback) {
    auto* m = Instance();
    // As with interstitials, a refusal at this point leaves the callback uncalled.
    if (!m || !m->EnableRewardedVideo()) return false;
    return m->_ShowRewardedVideo(callback);
}

bool AdvertisementManager::ShowBanner() {
    auto* m = Instance();
    if (!m) {
        Engine::Log::Warning(NotInitializedWarning);
        return false;
    }
    if (!m->EnableBanner()) {
        Engine::Log::Warning(BannerNotEnabledWarning + m->gameObject().Name(), m);
        return false;
    }
    return m->_ShowBanner();
}

void AdvertisementManager::HideBanner() {
    auto* m = Instance();
    if (!m) {
        Engine::Log::Warning(NotInitializedWarning);
        return;
    }
    if (!m->EnableBanner()) {
        Engine::Log::Warning(BannerNotEnabledWarning + m->gameObject().Name(), m);
        return;
    }
    m->_HideBanner();
}

// The index is a position in _adManagers, the number that the scan writes to the log, not a
// provider's enum value.
void AdvertisementManager::ShowConsentWindow(int index) {
    auto* m = Instance();
    if (!m) return;
    if (IAdManager* adapter = m->AdapterAt(index)) adapter->ShowConsentWindow();
}

void AdvertisementManager::ShowAdvertisementTest(int index) {
    auto* m = Instance();
    if (!m) return;
    if (IAdManager* adapter = m->AdapterAt(index)) adapter->ShowMediationTest();
}

// --- bus

void AdvertisementManager::OnShowInterstitialMessage(Message& message) {
    if (message.ID != ShowInterstitialMessageID) return;
    InterstitialCallback callback;
    // The return value can be ignored: without a usable callback the chain stays empty and nobody
    // is told.
    ReadCallback(message, callback);
    int level = 0;
    // A missing level, or one that is not exactly an int, leaves 0, so the request goes through
    // the stored count instead.
    if (message.data) {
        if (auto it = message.data->find("level"); it != message.data->end())
            if (auto* value = std::any_cast<int>(&it->second)) level = *value;
    }
    // The static entry applies the same gates as a direct call. Its return value is dropped, so
    // the sender learns of the outcome only through the callback.
    ShowInterstitial(level, callback, InterstitialKind::Any);
}

void AdvertisementManager::OnShowRewardedMessage(Message& message) {
    if (message.ID != ShowRewardedMessageID) return;
    RewardedAdCallback callback;
    ReadCallback(message, callback);
    ShowRewardedVideo(callback);
}

} // namespace Orsel
