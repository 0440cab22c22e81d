#pragma once
// Where the toolkit's weapons reach the game without knowing it. Each level world has its own set,
// which the game fills when it builds the level (the level controller's ammunition counters, the
// weapon sounds), so they go with the level. An empty hook does nothing.
#include "engine/core/Delegate.h"

namespace Engine {
class Animator;
}

namespace Toolkit {

class WeaponHooks {
public:
    using Counters = Engine::Delegate<void(int loadedRounds, int reserveAmmo)>;
    using AnimationState = Engine::Delegate<void(Engine::Animator& animator)>;

    // Written by the current weapon at the end of each of its per-frame steps.
    void SetCounters(Counters hook) { counters_ = std::move(hook); }
    // Called when a weapon's fire animation state is entered (one shot).
    void SetFireStateEntered(AnimationState hook) { fire_ = std::move(hook); }
    // Called when a weapon's reload animation state is left (the magazine is in).
    void SetReloadStateExited(AnimationState hook) { reload_ = std::move(hook); }

    void PublishCounters(int loadedRounds, int reserveAmmo) const { counters_(loadedRounds, reserveAmmo); }
    void FireStateEntered(Engine::Animator& animator) const { fire_(animator); }
    void ReloadStateExited(Engine::Animator& animator) const { reload_(animator); }

private:
    Counters counters_;
    AnimationState fire_;
    AnimationState reload_;
};

} // namespace Toolkit
