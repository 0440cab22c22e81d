/*
 * Rejects the banner, test-screen and consent operations by throwing NotImplementedError with the
 * operation's name, so a caller must be ready to catch it. Even the IsBannerReady query throws
 * instead of answering false.
 */
#include "framework/ads/EngineAdsManager.h"

#include "framework/ads/NotImplementedError.h"

namespace Orsel {

bool EngineAdsManager::IsBannerReady() { throw NotImplementedError("EngineAdsManager.IsBannerReady"); }
void EngineAdsManager::ShowMediationTest() {
    throw NotImplementedError("EngineAdsManager.ShowMediationTest");
}
void EngineAdsManager::ShowConsentWindow() {
    throw NotImplementedError("EngineAdsManager.ShowConsentWindow");
}
void EngineAdsManager::ShowBanner(BannerPosition) {
    throw NotImplementedError("EngineAdsManager.ShowBanner");
}
void EngineAdsManager::HideBanner() { throw NotImplementedError("EngineAdsManager.HideBanner"); }

} // namespace Orsel
