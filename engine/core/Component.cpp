/*
 * Passes a component's requests on to its owner's world: activation changes to the world itself,
 * delayed calls and routines to its scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // The flag changes before the refresh, and without an owner it is only stored.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->world().RefreshActivation(*this);
}

// Goes by enabledCalled_, not enabled_, so an enabled component on an inactive object gives false.
bool Component::IsActiveAndEnabled() const { return enabledCalled_ && !dead_; }

void Component::Invoke(std::function<void()> call, float seconds) {
    // Needs an owner, so a constructor cannot call this.
    owner_->world().scheduler().Schedule(*this, std::move(call), seconds);
}
void Component::CancelInvokes() { owner_->world().scheduler().CancelScheduled(*this); }
bool Component::IsInvoking() const { return owner_->world().scheduler().HasScheduled(*this); }

RoutineId Component::StartRoutine(Routine routine) {
    return owner_->world().scheduler().StartRoutine(*this, std::move(routine));
}
// Passes the id alone, without this component.
void Component::StopRoutine(RoutineId id) { owner_->world().scheduler().StopRoutine(id); }
void Component::StopAllRoutines() { owner_->world().scheduler().StopRoutines(*this); }

} // namespace Engine
