#pragma once
// A hostile character: a circle body that stands idle (or walks its patrol) until it finds the
// player: it sees the player (within its sight range and a clear line on the grid; while idle
// only ahead of it, or close by), hears a shot, is shot, or is woken by an alerting trigger. An
// enemy held for an ambush stays put, firing only from where it stands, until its trigger wakes
// it or it is shot. Once awake it hunts along the level's shared flow field and fights in the
// manner of its kind (EnemyTactic) whenever the player is within attack range and in sight.
// A dead enemy stops acting and its body stops blocking; its object stays in the scene.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "toolkit/EnemyKind.h"
#include "toolkit/Event.h"
#include "toolkit/GridMap.h"

#include <string>
#include <vector>

class b2Body;

namespace Toolkit {

class FlowField;
class LevelWorld;

class Enemy : public Engine::Component {
public:
    enum class State { Idle, Chasing, Attacking, Dead };

    std::string kind;
    EnemyStats stats;
    // Idle enemies walk these cells in turn and back (set before Attach).
    std::vector<GridCell> patrol;
    // Waiting in an ambush: it does not move until Alert.
    bool held = false;

    float HitPoints() const { return hitPoints_; }
    bool IsDead() const { return state_ == State::Dead; }
    State GetState() const { return state_; }
    bool Awake() const { return state_ == State::Chasing || state_ == State::Attacking; }
    // Game seconds since it died (0 while alive), for a fall that plays out over a few frames.
    float SecondsDead() const { return secondsDead_; }
    // Loses hit points and wakes up; reaching 0 kills it (once) and raises `death`.
    void ApplyDamage(float amount);
    // Wakes it: it starts to hunt the player, and a held one leaves its place.
    void Alert();
    // A noise the player made this far away along the paths: wakes it when within its hearing
    // (an enemy held for an ambush keeps waiting).
    void Hear(float distance);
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
    bool Notices(Engine::Vector2 playerPosition) const;
    void Attack();
    Engine::Vector2 Waypoint(const GridMap& map, const FlowField& field, GridCell cell) const;
    Engine::Vector2 Chase(const LevelWorld& world, Engine::Vector2 target);
    Engine::Vector2 Fight(const LevelWorld& world, Engine::Vector2 target);
    Engine::Vector2 Patrol();
    bool Clear(const GridMap& map, Engine::Vector2 direction, float ahead) const;
    void Face(Engine::Vector2 direction);

    State state_ = State::Idle;
    float hitPoints_ = 100;
    float attackCooldown_ = 0;
    float secondsDead_ = 0;
    float clock_ = 0;                    // game seconds of its own, for weaving and side changes
    float sideUntil_ = 0;                // when a strafer next changes side
    float side_ = 1;                     // +1 steps to its right, -1 to its left
    std::vector<Engine::Vector2> route_; // its own cell, then the patrol's
    std::size_t patrolNext_ = 0;
    int patrolStep_ = 1;
    Engine::Ref<LevelWorld> world_;
    b2Body* body_ = nullptr;
};

} // namespace Toolkit
