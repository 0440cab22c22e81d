/*
 * Routes weapon events to three delegates kept in one shared static set, so each call reaches
 * whichever hook was set last.
 */
#include "toolkit/WeaponHooks.h"

namespace Toolkit {
namespace {
struct Hooks {
    WeaponHooks::Counters counters;
    WeaponHooks::AnimationState fire;
    WeaponHooks::AnimationState reload;
};
// Built on first use, so setting a hook during static initialisation doesn't depend on file order.
Hooks& H() {
    static Hooks hooks;
    return hooks;
}
} // namespace

void WeaponHooks::SetCounters(Counters hook) { H().counters = std::move(hook); }
void WeaponHooks::SetFireStateEntered(AnimationState hook) { H().fire = std::move(hook); }
void WeaponHooks::SetReloadStateExited(AnimationState hook) { H().reload = std::move(hook); }
// Replacing the whole set also clears any hook later added to Hooks.
void WeaponHooks::Reset() { H() = Hooks{}; }

void WeaponHooks::PublishCounters(int loadedRounds, int reserveAmmo) {
    H().counters(loadedRounds, reserveAmmo);
}
void WeaponHooks::FireStateEntered(Engine::Animator& animator) { H().fire(animator); }
void WeaponHooks::ReloadStateExited(Engine::Animator& animator) { H().reload(animator); }

} // namespace Toolkit
