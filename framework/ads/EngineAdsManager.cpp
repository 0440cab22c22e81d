#include "framework/ads/EngineAdsManager.h"

#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/NotImplementedError.h"

namespace Orsel {

OrselSettings* EngineAdsManager::settings() const { return AdvertisementManager::SettingsAbove(*this); }

std::string EngineAdsManager::GoogleGameID() const {
    auto* s = settings();
    return s ? s->EngineAds_GameIdAndroid : std::string();
}

std::string EngineAdsManager::AppleGameID() const {
    auto* s = settings();
    return s ? s->EngineAds_GameIdIOS : std::string();
}

int EngineAdsManager::Order() const {
    return AdvertisementManager::ProviderOrder(*this, AdvertisementProviders::EngineAds);
}

void EngineAdsManager::OnStart() { AdvertisementManager::JoinManager(*this, *this); }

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
