/*
 * Raises one static flag shared by all instances, then asks the ad manager for an interstitial;
 * any result, a failure included, lowers it.
 */
#include "framework/ads/ShowAd.h"

#include "framework/ads/AdvertisementManager.h"

bool ShowAd::ShowingAd = false;

void ShowAd::OnResult(Orsel::AdResult) { ShowingAd = false; }

void ShowAd::ShowInterstitialStatic() {
    // Set before the request, so a result delivered during the call is not overwritten.
    ShowingAd = true;
    Orsel::AdvertisementManager::ShowInterstitial(0, Orsel::InterstitialCallback::Entry(&ShowAd::OnResult),
                                                  Orsel::InterstitialKind::Static);
}

void ShowAd::ShowInterstitialVideo() {
    ShowingAd = true;
    Orsel::AdvertisementManager::ShowInterstitial(0, Orsel::InterstitialCallback::Entry(&ShowAd::OnResult),
                                                  Orsel::InterstitialKind::Video);
}
