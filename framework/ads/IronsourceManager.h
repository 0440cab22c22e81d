#pragma once
// Placeholder for a second network: it takes its place in the list but is never ready.
#include "engine/core/Component.h"
#include "framework/ads/IAdManager.h"

#include <array>
#include <string>

namespace Orsel {

class IronsourceManager : public Engine::Component, public IAdManager {
public:
    InterstitialCallback interstitialCallback;
    RewardedAdCallback rewardedAdCallback;
    bool isInitialized = false;
    std::array<std::string, 8> zonesByKind{"EndLevel",   "Pause",   "Winner",   "Loser",
                                           "StartLevel", "NewGame", "MainMenu", "LevelUP"};

    OrselSettings* settings() const;
    std::string AppKeyAndroid() const;
    std::string AppKeyIOS() const;

    void OnStart() override;

    int Order() const override;
    bool isInterstitialReady() override { return false; }
    bool IsRewardedVideoReady() override { return false; }
    bool IsBannerReady() override { return false; }
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback) override {}
    void ShowRewardedVideo(RewardedAdCallback) override {}
    void ShowMediationTest() override {}
    void ShowConsentWindow() override;
    void ShowBanner(BannerPosition) override {}
    void HideBanner() override {}
};

} // namespace Orsel
