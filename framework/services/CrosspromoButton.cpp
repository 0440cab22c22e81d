/*
 * A press goes through the rate manager first: without one, or with its cross-promotion off,
 * nothing opens.
 */
#include "framework/services/CrosspromoButton.h"

#include "framework/services/RateManager.h"
#include "sdk/crosspromo/CrossPromo.h"

namespace Orsel {

void CrosspromoButton::buttonAction() {
    RateManager* rate = RateManager::Instance();
    if (!rate || !rate->activateCrosspromo()) return;
    Sdk::CrossPromo::ShowPopup(nullptr);
}

} // namespace Orsel
