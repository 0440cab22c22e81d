#pragma once
// Where the toolkit's weapons reach the game without knowing it: the game installs these once
// (the level controller points Counters at its ammunition counters, the audio at its weapon
// sound hooks). An empty hook does nothing.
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
    static void SetCounters(Counters hook);
    // Called when a weapon's fire animation state is entered (one shot).
    static void SetFireStateEntered(AnimationState hook);
    // Called when a weapon's reload animation state is left (the magazine is in).
    static void SetReloadStateExited(AnimationState hook);
    // Empties every hook (tests, and a game that shuts down).
    static void Reset();

    static void PublishCounters(int loadedRounds, int reserveAmmo);
    static void FireStateEntered(Engine::Animator& animator);
    static void ReloadStateExited(Engine::Animator& animator);
};

} // namespace Toolkit
