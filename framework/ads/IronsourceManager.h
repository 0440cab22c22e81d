/*
 * Answers each readiness query with false and ignores show requests; only the consent window
 * differs, by throwing.
 */
#pragma once
// Placeholder for a second network: it takes its place in the list but is never ready.
#include "framework/ads/AdAdapter.h"

#include <array>
#include <string>

namespace Orsel {

class IronsourceManager : public AdAdapter {
public:
    IronsourceManager() : AdAdapter(AdvertisementProviders::Ironsource) {}

    bool isInitialized = false;
    // Each adapter object holds its own copy of the table, so changing it here leaves kZonesByKind
    // alone.
    std::array<std::string, 8> zonesByKind = kZonesByKind;

    std::string AppKeyAndroid() const { return Setting(&OrselSettings::Ironsource_AppKeyAndroid); }
    std::string AppKeyIOS() const { return Setting(&OrselSettings::Ironsource_AppKeyIOS); }

    bool isInterstitialReady() override { return false; }
    bool IsRewardedVideoReady() override { return false; }
    bool IsBannerReady() override { return false; }
    // The callback is dropped without a result, so check readiness before waiting for one.
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback) override {}
    void ShowRewardedVideo(RewardedAdCallback) override {}
    void ShowMediationTest() override {}
    void ShowConsentWindow() override;
    void ShowBanner(BannerPosition) override {}
    void HideBanner() override {}
};

} // namespace Orsel
