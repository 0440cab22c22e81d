#pragma once
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Orsel {

// Keeps its object (and so its descendants) across scene loads.
class DontDestroyOnLoad : public Engine::Component {
public:
    void OnStart() override { Engine::World::Get().DontDestroyOnLoad(gameObject()); }
};

} // namespace Orsel
