#pragma once
// The platform stand-ins have no thread of their own: this component, kept on a persistent object
// of its own, advances them once a frame on the main thread, so every listener call and closed
// handler runs there, as the real SDKs promise.
#include "engine/core/Component.h"

namespace Sdk {

class SdkDriver : public Engine::Component {
public:
    static constexpr const char* kObjectName = "SdkDriver";
    // Creates the driver in the running world when there is none yet (no world: nothing happens).
    static void Ensure();
    void OnUpdate() override;
};

} // namespace Sdk
