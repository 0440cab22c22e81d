/*
 * Subscribes to the trigger volume on its own object at creation, enables the referenced barrier
 * on each entry, and drops the subscription at destruction.
 */
#include "game/controls/EdgeClimbTriggerActivate.h"

#include "engine/core/Log.h"

namespace {
using Handler = Toolkit::Event<Toolkit::TriggerVolume&, Engine::GameObject&>::Handler;
}

void EdgeClimbTriggerActivate::OnCreate() {
    trigger_ = GetComponent<Toolkit::TriggerVolume>();
    if (!trigger_) {
        Engine::Log::Warning("EdgeClimbTriggerActivate needs a trigger volume on its object", this);
        return;
    }
    trigger_->entered.Subscribe(Handler::Bind(this, &EdgeClimbTriggerActivate::OnTriggerEnter));
}

void EdgeClimbTriggerActivate::OnDestroy() {
    // The volume reference may be empty here, if none was found at creation. Binding the same
    // object and method again names the handler to remove.
    if (auto* trigger = trigger_.Get())
        trigger->entered.Unsubscribe(Handler::Bind(this, &EdgeClimbTriggerActivate::OnTriggerEnter));
}

void EdgeClimbTriggerActivate::OnTriggerEnter(Toolkit::TriggerVolume&, Engine::GameObject&) {
    if (auto* barrier = triggerToActivate.Get()) barrier->SetEnabled(true);
}
