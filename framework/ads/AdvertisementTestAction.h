#pragma once
// Developer action for a control: opens an adapter's mediation test screen. Debug builds only.
#include "framework/core/DebugOnlyObject.h"

namespace Orsel {

class AdvertisementTestAction : public DebugOnlyObject {
public:
    void ShowMediationTest(int index);
};

} // namespace Orsel
