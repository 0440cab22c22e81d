#pragma once
// An ad network adapter as the mediation manager sees it.
#include "framework/ads/AdResult.h"
#include "framework/core/OrselSettings.h"

namespace Orsel {

class IAdManager {
public:
    virtual ~IAdManager() = default;
    // Position in the manager's list; negative makes the adapter the fallback.
    virtual int Order() const = 0;
    virtual bool isInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual bool IsBannerReady() = 0;
    // May report several times for one ad (typically Shown, then Closed).
    virtual void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) = 0;
    virtual void ShowRewardedVideo(RewardedAdCallback resultCallback) = 0;
    virtual void ShowMediationTest() = 0;
    virtual void ShowConsentWindow() = 0;
    virtual void ShowBanner(BannerPosition bannerPosition) = 0;
    virtual void HideBanner() = 0;
};

} // namespace Orsel
