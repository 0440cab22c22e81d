#include "framework/services/FacebookManager.h"

#include "framework/core/SingletonComponent.h"

namespace Orsel {
namespace {
Engine::Ref<FacebookManager> _instance;
}

FacebookManager* FacebookManager::Instance() { return _instance.Get(); }

// The first manager wins; a copy that arrives with a reloaded scene removes its own object.
void FacebookManager::OnCreate() { ClaimSingleton(_instance, *this); }

void FacebookManager::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

} // namespace Orsel
