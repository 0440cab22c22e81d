#include "framework/services/FacebookManager.h"

#include "engine/core/World.h"

namespace Orsel {
namespace {
Engine::Ref<FacebookManager> _instance;
}

FacebookManager* FacebookManager::Instance() { return _instance.Get(); }

void FacebookManager::OnCreate() {
    // The first manager wins; a copy that arrives with a reloaded scene removes its own object.
    if (_instance && _instance.Get() != this) {
        Engine::World::Get().Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void FacebookManager::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

} // namespace Orsel
