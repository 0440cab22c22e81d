/*
 * Makes the consent request fail with an error naming the operation.
 */
#include "framework/ads/IronsourceManager.h"

#include "framework/ads/NotImplementedError.h"

namespace Orsel {

void IronsourceManager::ShowConsentWindow() {
    throw NotImplementedError("IronsourceManager.ShowConsentWindow");
}

} // namespace Orsel
