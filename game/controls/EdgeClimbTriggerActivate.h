#pragma once
// Sits on a ledge's trigger volume: once anything enters the volume (the player climbing up, an
// enemy), it arms the ledge's barrier, so nobody steps back off the edge. It never disarms it.
#include "engine/core/Component.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/TriggerVolume.h"

class EdgeClimbTriggerActivate : public Engine::Component {
public:
    Engine::Ref<Toolkit::BoxCollider> triggerToActivate;

    // Listens to the trigger volume on its own object for its whole life, enabled or not, as a
    // physics trigger reaches its object's components.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnTriggerEnter(Toolkit::TriggerVolume& trigger, Engine::GameObject& other);
    Engine::Ref<Toolkit::TriggerVolume> trigger_;
};
