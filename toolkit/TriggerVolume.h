#pragma once
// A sensor rectangle in the level's physics. When the body of another object (the player, an
// enemy) starts to overlap it, `entered` is raised after the physics step with that object.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "toolkit/Event.h"

class b2Body;

namespace Toolkit {

class LevelWorld;

class TriggerVolume : public Engine::Component {
public:
    // (this trigger, the object whose body entered)
    Event<TriggerVolume&, Engine::GameObject&> entered;
    int EnterCount() const { return enterCount_; }

    // Run by the level world: a world-space rectangle (x, z) from `min` to `max`.
    void Attach(LevelWorld& world, Engine::Vector2 min, Engine::Vector2 max);
    void NotifyEntered(Engine::GameObject& other);
    void OnDestroy() override;

private:
    Engine::Ref<LevelWorld> world_;
    b2Body* body_ = nullptr;
    int enterCount_ = 0;
};

} // namespace Toolkit
