#pragma once
// A control that opens the cross-promotion pop-up when the rate settings switch cross-promotion
// on. The package itself decides whether its pop-up is ready; nothing is reported back.
#include "engine/core/Component.h"

namespace Orsel {

class CrosspromoButton : public Engine::Component {
public:
    // Bound to the control's press.
    void buttonAction();
};

} // namespace Orsel
