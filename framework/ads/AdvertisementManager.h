#pragma once
// The single entry point for interstitials, rewarded videos and banners. It gates interstitials,
// picks the serving adapter by a scan from a rotating start position, pauses the music around an
// ad and reports results to analytics over the bus, and hands every result to the caller on the
// main thread.
#include "engine/core/Component.h"
#include "engine/core/InterfaceRef.h"
#include "framework/ads/AdResult.h"
#include "framework/ads/IAdManager.h"
#include "framework/core/MessageManager.h"
#include "framework/core/MessageSubscription.h"
#include "framework/core/OrselSettings.h"

#include <string>
#include <vector>

namespace Orsel {

class AdvertisementManager : public Engine::Component {
public:
    enum class MediationType : std::int32_t { FirstServed = 0, Sequential = 1, Random = 2 };

    static constexpr const char* ShowInterstitialMessageID = "AdvertisementManager.ShowInterstitial";
    static constexpr const char* ShowRewardedMessageID = "AdvertisementManager.ShowRewarded";
    static constexpr const char* PauseMusicMessageID = "AdvertisementManager.PauseMusic";
    static constexpr const char* UnpauseMusicMessageID = "AdvertisementManager.UnpauseMusic";
    static constexpr const char* BannerShownMessageID = "AdvertisementManager.ShowBanner";
    // Posted for analytics; the analytics manager owns the names.
    static constexpr const char* TrackInterstitialMessageID = "AnalyticsManager.TrackInterstitial";
    static constexpr const char* TrackRewardedVideoMessageID = "AnalyticsManager.TrackRewardedVideo";
    // Preferences key: interstitial requests without a level that passed the enable switch.
    static constexpr const char* LevelsKey = "ORSEL_levels";
    static constexpr const char* RewardType = "virtual_currency";

    static constexpr const char* NotInitializedWarning =
        "Orsel.AdvertisementManager has not been initialized.";
    static constexpr const char* BannerNotEnabledWarning = "Banner are not enabled in ";
    static constexpr const char* NoProvidersError = "No Advertisement Providers selected on Settings file!";
    static constexpr const char* NoManagerForProviderError =
        "The selected Provider has no associated Manager.";
    static constexpr const char* InterstitialFromProvider = "ORSEL: Interstitial from provider ";
    static constexpr const char* InterstitialFromFallback = "ORSEL: Interstitial from fallback provider";
    static constexpr const char* NoInterstitialReady = "ORSEL: NO Interstitial ready";
    static constexpr const char* CallbackFailedLog = "ORSEL: the caller's ad callback failed: ";
    static constexpr const char* RewardedFromProvider = "ORSEL: Rewarded Video from provider ";
    static constexpr const char* RewardedFromFallback = "ORSEL: Rewarded Video from fallback provider ";
    static constexpr const char* RewardedNotShown = "ORSEL: Rewarded Video not shown ";
    static constexpr const char* BannerFromProvider = "ORSEL: Banner from provider ";
    static constexpr const char* BannerFromFallback = "ORSEL: Banner from fallback provider ";
    static constexpr const char* BannerNotShown = "ORSEL: Banner not shown ";
    static constexpr const char* NoProviderAtPosition = "ORSEL: No advertisement provider at position ";

    AdvertisementManager();
    ~AdvertisementManager() override;

    std::vector<Engine::InterfaceRef<IAdManager>> _adManagers;
    OrselSettings* settings = nullptr; // set by the scene, or taken from the bootstrap at start
    bool usePrimesSelector = true;
    MediationType mediationType = MediationType::FirstServed;
    int nextIndexForInterstitial = 0;
    int nextIndexForRewarded = 0;
    int nextIndexForBanner = 0;
    Engine::InterfaceRef<IAdManager> fallbackManager;

    // --- static operations; all of them are safe without a live manager
    static AdvertisementManager* Instance();
    static bool IsInterstitialReady();
    static bool IsRewardedVideoReady();
    static bool IsBannerReady();
    static bool ShowInterstitial(int currentLevel, InterstitialCallback callback = {},
                                 InterstitialKind kind = InterstitialKind::Any);
    static bool ShowRewardedVideo(RewardedAdCallback callback = {});
    static bool ShowBanner();
    static void HideBanner();
    static float GetBannerHeightInPixels() { return 80.0f; }
    static void ShowConsentWindow(int index);
    static void ShowAdvertisementTest(int index);
    static bool IsPrimeNumber(int n);

    // --- instance operations
    void RegisterAdManager(IAdManager* adManager);
    // The settings, resolved from the bootstrap above when the scene set none (adapters that
    // start before the manager use this too).
    OrselSettings* ResolveSettings();

    bool EnableInterstitial() const;
    bool UsePrimesSelector() const { return usePrimesSelector; }
    int Level() const;
    bool EnableRewardedVideo() const;
    bool EnableBanner() const;
    Orsel::BannerPosition bannerPosition() const;
    int videoRewardAmount() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    static Engine::Ref<AdvertisementManager> _instance;

    bool WillShowInterstitial(int currentLevel);
    // The log lines of one request type's scan.
    struct ScanLines {
        const char* fromProvider; // followed by the list position
        const char* fromFallback;
        const char* notShown;
    };
    // The scan shared by the three request types: the first ready adapter from `index` on (else
    // the fallback) is handed the request, then `index` moves by the mediation type. True when an
    // adapter took it. An adapter's error is not caught: it ends the request and travels to the
    // entry point that asked, whose engine guard logs it.
    template <class Handover>
    bool Scan(int& index, bool (IAdManager::*ready)(), const ScanLines& lines, Handover&& handover);
    static bool IsReady(bool (AdvertisementManager::*enabled)() const, bool (IAdManager::*ready)());
    bool _ShowInterstitial(InterstitialKind kind, const InterstitialCallback& callback);
    bool _ShowRewardedVideo(const RewardedAdCallback& callback);
    bool _ShowBanner();
    void _HideBanner();
    // The first ready adapter from `start` on, wrapping; position -1 means the fallback.
    IAdManager* FindReady(int start, bool (IAdManager::*ready)(), int& position);
    bool AnyReady(bool (IAdManager::*ready)());
    void MoveIndex(int& index);
    IAdManager* AdapterAt(int index);
    void AddAdapters();
    void OnShowInterstitialMessage(Message& message);
    void OnShowRewardedMessage(Message& message);

    MessageObserver showInterstitialMessageObserver;
    MessageObserver showRewardedMessageObserver;
    // Held while the component is enabled.
    MessageSubscription showInterstitialSubscription_;
    MessageSubscription showRewardedSubscription_;
    bool duplicate_ = false;
};

} // namespace Orsel
