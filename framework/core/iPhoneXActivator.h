#pragma once
#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <optional>

namespace Orsel {

// Objects meant only for notched iPhones. The first activator fixes the test value for all later
// ones; on this platform there is no such device, so the object never survives its creation.
class iPhoneXActivator : public Engine::Component {
public:
    bool test = true;
    static inline std::optional<bool> iphoneXTest;
    static bool deviceIsIphoneX() { return false; }

    void OnCreate() override {
        if (iphoneXTest)
            test = *iphoneXTest;
        else
            iphoneXTest = test;
        Engine::World::Get().Destroy(&gameObject());
    }
};

} // namespace Orsel
