#include "framework/ads/IronsourceManager.h"

#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/NotImplementedError.h"

namespace Orsel {

OrselSettings* IronsourceManager::settings() const {
    auto* manager = GetComponentInParent<AdvertisementManager>();
    return manager ? manager->ResolveSettings() : nullptr;
}

std::string IronsourceManager::AppKeyAndroid() const {
    auto* s = settings();
    return s ? s->Ironsource_AppKeyAndroid : std::string();
}

std::string IronsourceManager::AppKeyIOS() const {
    auto* s = settings();
    return s ? s->Ironsource_AppKeyIOS : std::string();
}

int IronsourceManager::Order() const {
    auto* s = settings();
    return s ? s->OrderOf(AdvertisementProviders::Ironsource) : -1;
}

void IronsourceManager::OnStart() {
    if (Order() < 0) {
        SetEnabled(false);
        return;
    }
    if (auto* manager = GetComponent<AdvertisementManager>()) manager->RegisterAdManager(this);
}

void IronsourceManager::ShowConsentWindow() {
    throw NotImplementedError("IronsourceManager.ShowConsentWindow");
}

} // namespace Orsel
