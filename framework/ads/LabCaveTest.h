#pragma once
// Developer button that opens the first adapter's mediation test screen; gone outside debug builds.
#include "engine/core/Component.h"

namespace Orsel {

class LabCaveTest : public Engine::Component {
public:
    void OnStart() override;

private:
    void OnClick();
};

} // namespace Orsel
