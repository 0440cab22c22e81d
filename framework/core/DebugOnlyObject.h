#pragma once
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Orsel {

// Developer tools that only development builds keep.
class DebugOnlyObject : public Engine::Component {
public:
    void OnStart() override {
        if (!Engine::Application::isDebugBuild()) Engine::World::Get().Destroy(&gameObject());
    }
};

} // namespace Orsel
