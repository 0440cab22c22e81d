#pragma once
// Placeholder for the engine maker's ad network: never ready; its banner, test-screen and consent
// operations are not implemented.
#include "framework/ads/AdAdapter.h"

#include <string>

namespace Orsel {

class EngineAdsManager : public AdAdapter {
public:
    EngineAdsManager() : AdAdapter(AdvertisementProviders::EngineAds) {}

    std::string GoogleGameID() const { return Setting(&OrselSettings::EngineAds_GameIdAndroid); }
    std::string AppleGameID() const { return Setting(&OrselSettings::EngineAds_GameIdIOS); }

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
