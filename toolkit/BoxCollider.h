#pragma once
// A solid rectangle in the level's physics that blocks only while the component is enabled (a
// ledge's barrier starts disabled and is armed by its trigger).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class b2Body;

namespace Toolkit {

class LevelWorld;

class BoxCollider : public Engine::Component {
public:
    // Run by the level world: a world-space rectangle (x, z) from `min` to `max`.
    void Attach(LevelWorld& world, Engine::Vector2 min, Engine::Vector2 max);
    bool Blocking() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply(bool blocking);
    Engine::Ref<LevelWorld> world_;
    b2Body* body_ = nullptr;
};

} // namespace Toolkit
