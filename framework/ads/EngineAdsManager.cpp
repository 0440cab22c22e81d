#include "framework/ads/EngineAdsManager.h"

#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/NotImplementedError.h"

namespace Orsel {

OrselSettings* EngineAdsManager::settings() const {
    auto* manager = GetComponentInParent<AdvertisementManager>();
    return manager ? manager->ResolveSettings() : nullptr;
}

std::string EngineAdsManager::GoogleGameID() const {
    auto* s = settings();
    return s ? s->EngineAds_GameIdAndroid : std::string();
}

std::string EngineAdsManager::AppleGameID() const {
    auto* s = settings();
    return s ? s->EngineAds_GameIdIOS : std::string();
}

int EngineAdsManager::Order() const {
    auto* s = settings();
    return s ? s->OrderOf(AdvertisementProviders::EngineAds) : -1;
}

void EngineAdsManager::OnStart() {
    if (Order() < 0) {
        SetEnabled(false);
        return;
    }
    if (auto* manager = GetComponent<AdvertisementManager>()) manager->RegisterAdManager(this);
}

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
