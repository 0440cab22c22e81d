/*
 * Settings come from the nearest manager found going up the parents, but joining looks only at the
 * adapter's own object. OnJoined still runs when no manager sits there; an unlisted provider stops
 * before either step.
 */
#include "framework/ads/AdAdapter.h"

#include "framework/ads/AdvertisementManager.h"

namespace Orsel {

OrselSettings* AdAdapter::settings() const {
    auto* manager = GetComponentInParent<AdvertisementManager>();
    return manager ? manager->ResolveSettings() : nullptr;
}

int AdAdapter::Order() const {
    auto* s = settings();
    return s ? s->OrderOf(provider_) : -1;
}

std::string AdAdapter::Setting(std::string OrselSettings::*text) const {
    auto* s = settings();
    return s ? s->*text : std::string();
}

void AdAdapter::OnStart() {
    if (Order() < 0) {
        SetEnabled(false); // this component only: the manager and the other adapters go on
        return;
    }
    if (auto* manager = GetComponent<AdvertisementManager>()) manager->RegisterAdManager(this);
    OnJoined();
}

} // namespace Orsel
