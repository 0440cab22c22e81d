#pragma once
// The working adapter: turns the manager's requests into calls of the ad mediation SDK and the
// SDK's reports back into results.
#include "framework/ads/AdAdapter.h"
#include "sdk/ads/AdMediationListener.h"

#include <array>
#include <string>

namespace Orsel {

class LabCaveManager : public AdAdapter, public Sdk::AdMediationListener {
public:
    LabCaveManager() : AdAdapter(AdvertisementProviders::LabCave) {}

    static constexpr const char* RewardedZone = "RewardedCoins";
    static constexpr const char* BannerZone = "game_banner";
    static constexpr const char* RewardType = "virtual_currency";

    bool isInitialized = false;
    std::array<std::string, 8> zonesByKind = kZonesByKind;

    std::string AppKeyAndroid() const { return Setting(&OrselSettings::LabCave_AppKeyAndroid); }
    std::string AppKeyIOS() const { return Setting(&OrselSettings::LabCave_AppKeyIOS); }
    // The zone an interstitial of this kind is shown in.
    const std::string& ZoneFor(InterstitialKind kind) const;

    bool isInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    bool IsBannerReady() override;
    void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) override;
    void ShowRewardedVideo(RewardedAdCallback resultCallback) override;
    void ShowMediationTest() override;
    void ShowConsentWindow() override;
    void ShowBanner(BannerPosition bannerPosition) override;
    void HideBanner() override;

    void OnMediationInit(bool init) override;
    void OnMediationLoaded(Sdk::AdType adType) override;
    void OnError(const std::string& description, Sdk::AdType adType, const std::string& zoneId) override;
    void OnClick(Sdk::AdType adType, const std::string& provider, const std::string& zoneId) override;
    void OnClose(Sdk::AdType adType, const std::string& provider, const std::string& zoneId) override;
    void OnShow(Sdk::AdType adType, const std::string& provider, const std::string& zoneId) override;
    void OnReward(Sdk::AdType adType, const std::string& provider, const std::string& zoneId) override;

private:
    // The SDK starts with the formats the manager's switches turn on.
    void OnJoined() override;
    void Report(Sdk::AdType adType, AdResult result);
};

} // namespace Orsel
