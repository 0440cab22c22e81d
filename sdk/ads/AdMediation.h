#pragma once
// Stand-in for the ad mediation SDK. After Init every listed format loads after its configured
// delay and fills with its configured probability (seeded, see SdkRandom.h; AdFillOverride.h
// forces the outcome). Interstitials and rewarded videos play one at a time for their configured
// length and report show, reward and close; a show with nothing loaded reports an error. Banners
// are shown and hidden at an edge. Reports reach the listener only from Tick, which the SdkDriver
// calls once a frame on the main thread. While an ad plays, and while a banner shows, the stand-in
// shows them as UI canvases of its own (sdk/ads/AdCard.h, sdk/ads/AdBanner.h), which the player
// presses through the pointer router like any other screen.
#include "engine/math/Vector.h"
#include "sdk/ads/AdMediationListener.h"

#include <optional>
#include <string>
#include <vector>

namespace Sdk {

struct BannerSettings {
    enum class Edge { Top, Bottom };
    Edge edge = Edge::Bottom;
    bool smartSize = true;
    static BannerSettings SmartTop() { return {Edge::Top, true}; }
    static BannerSettings SmartBottom() { return {Edge::Bottom, true}; }
};

// The full-screen ad on screen, as its card (sdk/ads/AdCard.h) shows it.
struct PlayingAd {
    AdType type = AdType::Interstitial;
    std::string zone;
    float lengthSeconds = 0;
    float remainingSeconds = 0;
};

class AdMediation {
public:
    static constexpr const char* kInterstitialFormat = "INTERSTITIAL";
    static constexpr const char* kRewardedVideoFormat = "REWARDED_VIDEO";
    static constexpr const char* kBannerFormat = "BANNER";
    static const char* InterstitialFormat() { return kInterstitialFormat; }
    static const char* RewardedVideoFormat() { return kRewardedVideoFormat; }
    static const char* BannerFormat() { return kBannerFormat; }

    // The listener is not owned; when it is an engine object that gets destroyed, reports stop.
    static void Init(const std::string& appKey, AdMediationListener* listener,
                     const std::vector<std::string>& formats);
    static void SetLogging(bool enabled);

    static bool IsInterstitialReady();
    static bool IsRewardedVideoReady();
    static bool IsBannerReady();

    static void ShowInterstitial(const std::string& zone);
    static void ShowRewardedVideo(const std::string& zone);
    static void ShowBanner(const std::string& zone, const BannerSettings& settings);
    static void HideBanner();
    // Opens the mediation test screen (logged; hosts may draw it).
    static void StartTestMode(const std::string& appKey);
    static Engine::Vector2 CurrentBannerSize();

    // What hosts and tests may look at or do, as a player would.
    static bool IsInitialized();
    static bool IsLogging();
    static std::optional<PlayingAd> CurrentAd();
    static bool IsBannerVisible();
    static std::optional<BannerSettings> VisibleBannerSettings();
    static const std::string& LastRequestedZone();
    static bool IsTestScreenOpen();
    static void CloseTestScreen();
    static void ClickCurrentAd();
    // The player closes the ad on screen early: a rewarded video then pays nothing.
    static void CloseCurrentAd();

    // Advances loads and the playing ad by `seconds` and delivers queued reports.
    static void Tick(float seconds);
    // Back to the state before Init (tests).
    static void Reset();
};

} // namespace Sdk
