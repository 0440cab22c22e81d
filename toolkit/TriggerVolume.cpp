/*
 * Owns a sensor box in the level's physics from Attach to OnDestroy, and counts and announces the
 * entries that the level reports to it.
 */
#include "toolkit/TriggerVolume.h"

#include "toolkit/LevelWorld.h"

namespace Toolkit {

void TriggerVolume::Attach(LevelWorld& world, Engine::Vector2 min, Engine::Vector2 max) {
    world_ = &world;
    body_ = world.CreateBoxBody(gameObject(), min, max, true);
}

void TriggerVolume::NotifyEntered(Engine::GameObject& other) {
    ++enterCount_;
    entered.Invoke(*this, other);
}

void TriggerVolume::OnDestroy() {
    if (auto* world = world_.Get()) world->DestroyBody(body_);
    body_ = nullptr;
}

} // namespace Toolkit
