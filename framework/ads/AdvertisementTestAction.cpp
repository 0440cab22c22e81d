/*
 * Passes a control's index unchanged to the ad manager's static test-screen call.
 */
#include "framework/ads/AdvertisementTestAction.h"

#include "framework/ads/AdvertisementManager.h"

namespace Orsel {

void AdvertisementTestAction::ShowMediationTest(int index) {
    AdvertisementManager::ShowAdvertisementTest(index);
}

} // namespace Orsel
