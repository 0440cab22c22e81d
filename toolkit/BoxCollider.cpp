#include "toolkit/BoxCollider.h"

#include "toolkit/LevelWorld.h"

#include <box2d/box2d.h>

namespace Toolkit {

void BoxCollider::Attach(LevelWorld& world, Engine::Vector2 min, Engine::Vector2 max) {
    world_ = &world;
    body_ = world.CreateBoxBody(gameObject(), min, max, false);
    Apply(IsActiveAndEnabled());
}

bool BoxCollider::Blocking() const { return body_ && world_ && body_->IsEnabled(); }

void BoxCollider::OnEnable() { Apply(true); }
void BoxCollider::OnDisable() { Apply(false); }

void BoxCollider::Apply(bool blocking) {
    // Box2D refuses changes during its step; the level world never runs components from there.
    if (body_ && world_ && !world_->Physics().IsLocked()) body_->SetEnabled(blocking);
}

void BoxCollider::OnDestroy() {
    if (auto* world = world_.Get()) world->DestroyBody(body_);
    body_ = nullptr;
}

} // namespace Toolkit
