#pragma once
// A hostile character: a circle body that stands idle until it sees the player (within its sight
// range, with a clear line on the grid), then chases along the level's shared flow field and
// attacks whenever the player is within attack range and in sight. Being shot also alerts it.
// A dead enemy stops acting and its body stops blocking; its object stays in the scene.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "toolkit/EnemyKind.h"
#include "toolkit/Event.h"

#include <string>

class b2Body;

namespace Toolkit {

class FlowField;
class GridMap;
class LevelWorld;
struct GridCell;

class Enemy : public Engine::Component {
public:
    enum class State { Idle, Chasing, Attacking, Dead };

    std::string kind;
    EnemyStats stats;

    float HitPoints() const { return hitPoints_; }
    bool IsDead() const { return state_ == State::Dead; }
    State GetState() const { return state_; }
    // Loses hit points and wakes up; reaching 0 kills it (once) and raises `death`.
    void ApplyDamage(float amount);
    // Wakes it: an idle enemy starts to chase.
    void Alert();
    // Raised once, when it dies: (sender, empty arguments).
    Event<Enemy&, const EventArgs&> death;
    // Raised after each of its attacks: (enemy, whether it hit).
    Event<Enemy&, bool> attacked;

    Engine::Vector2 Position() const; // world (x, z)
    float Yaw() const;                // degrees

    // Run by the level world.
    void Attach(LevelWorld& world, b2Body* body);
    void Step(float deltaTime);
    void SyncFromBody();

    void OnDestroy() override;

private:
    bool SeesPlayer(Engine::Vector2 playerPosition, float range) const;
    void Attack();
    Engine::Vector2 Waypoint(const GridMap& map, const FlowField& field, GridCell cell) const;

    State state_ = State::Idle;
    float hitPoints_ = 100;
    float attackCooldown_ = 0;
    Engine::Ref<LevelWorld> world_;
    b2Body* body_ = nullptr;
};

} // namespace Toolkit
