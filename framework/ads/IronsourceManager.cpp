#include "framework/ads/IronsourceManager.h"

#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/NotImplementedError.h"

namespace Orsel {

OrselSettings* IronsourceManager::settings() const { return AdvertisementManager::SettingsAbove(*this); }

std::string IronsourceManager::AppKeyAndroid() const {
    auto* s = settings();
    return s ? s->Ironsource_AppKeyAndroid : std::string();
}

std::string IronsourceManager::AppKeyIOS() const {
    auto* s = settings();
    return s ? s->Ironsource_AppKeyIOS : std::string();
}

int IronsourceManager::Order() const {
    return AdvertisementManager::ProviderOrder(*this, AdvertisementProviders::Ironsource);
}

void IronsourceManager::OnStart() { AdvertisementManager::JoinManager(*this, *this); }

void IronsourceManager::ShowConsentWindow() {
    throw NotImplementedError("IronsourceManager.ShowConsentWindow");
}

} // namespace Orsel
