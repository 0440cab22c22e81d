#pragma once
// Placeholder for the engine maker's ad network: never ready; its banner, test-screen and consent
// operations are not implemented.
#include "engine/core/Component.h"
#include "framework/ads/IAdManager.h"

#include <string>

namespace Orsel {

class EngineAdsManager : public Engine::Component, public IAdManager {
public:
    InterstitialCallback interstitialCallback;
    RewardedAdCallback rewardedAdCallback;

    OrselSettings* settings() const;
    std::string GoogleGameID() const;
    std::string AppleGameID() const;

    void OnStart() override;

    int Order() const override;
    bool isInterstitialReady() override { return false; }
    bool IsRewardedVideoReady() override { return false; }
    bool IsBannerReady() override;
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback) override {}
    void ShowRewardedVideo(RewardedAdCallback) override {}
    void ShowInterstitial(InterstitialCallback) {}
    void ShowMediationTest() override;
    void ShowConsentWindow() override;
    void ShowBanner(BannerPosition bannerPosition) override;
    void HideBanner() override;
};

} // namespace Orsel
