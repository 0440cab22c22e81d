#include "toolkit/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Angle.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Toolkit {
namespace {
// While idle it sees only ahead of it (this many degrees either side), or anything this close.
constexpr float kIdleViewHalfAngle = 65;
constexpr float kIdleFeelDistance = 3;
// Patrols walk at this part of the kind's speed.
constexpr float kPatrolPace = 0.45f;
// A strafer side-steps at this part of its speed, for this long before it may change side.
constexpr float kStrafePace = 0.6f;
constexpr float kStrafeMinSeconds = 0.8f, kStrafeMaxSeconds = 2.0f;
// A weaver weaves across its line to the player while it can see it from this far.
constexpr float kWeaveFrom = 4;
constexpr float kWeaveRadiansPerSecond = 5;
constexpr float kWeaveAmount = 0.55f;
// How much further than a shot an enemy's call carries when it has found the player.
constexpr float kCallLoudness = 2;

float Heading(Engine::Vector2 direction) { return Engine::Wrap360(Engine::HeadingOf(direction)); }

float AngleBetween(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}
} // namespace

void Enemy::Attach(LevelWorld& world, b2Body* body) {
    world_ = &world;
    body_ = body;
    hitPoints_ = stats.hitPoints;
    // Not all at once: an alerted group fires a ragged volley.
    attackCooldown_ = stats.attackRate > 0 ? Engine::Random::Range(0.3f, 1.0f) / stats.attackRate : 0;
    route_.clear();
    if (!patrol.empty()) {
        const GridMap& map = world.Map();
        route_.push_back(map.CellCentre(map.CellAt(Position())));
        for (const GridCell& cell : patrol)
            route_.push_back(map.CellCentre(cell));
        patrolNext_ = 1;
        patrolStep_ = 1;
    }
    side_ = Engine::Random::value() < 0.5f ? -1.0f : 1.0f;
}

void Enemy::ApplyDamage(float amount) {
    if (IsDead() || !(amount > 0) || !std::isfinite(amount)) return;
    hitPoints_ = std::max(0.0f, hitPoints_ - amount);
    Alert();
    if (hitPoints_ > 0) return;
    state_ = State::Dead;
    if (body_ && world_) {
        body_->SetLinearVelocity(b2Vec2(0, 0));
        body_->SetEnabled(false);
    }
    death.Invoke(*this, EventArgs{});
}

void Enemy::Alert() {
    held = false;
    if (state_ == State::Idle) state_ = State::Chasing;
}

void Enemy::Hear(float distance) {
    if (held || state_ != State::Idle || !(distance <= stats.hearing)) return;
    state_ = State::Chasing;
}

Engine::Vector2 Enemy::Position() const {
    const auto p = gameObject().Position();
    return {p.x, p.z};
}

float Enemy::Yaw() const { return gameObject().transform.localEulerAngles.y; }

void Enemy::Face(Engine::Vector2 direction) {
    if (direction.Length() > 1e-4f) gameObject().transform.localEulerAngles.y = Heading(direction);
}

bool Enemy::SeesPlayer(Engine::Vector2 playerPosition, float range) const {
    const Engine::Vector2 offset = playerPosition - Position();
    if (offset.Length() > range) return false;
    const LevelWorld* world = world_.Get();
    return world && world->Map().HasLineOfSight(Position(), playerPosition);
}

bool Enemy::Notices(Engine::Vector2 playerPosition) const {
    const Engine::Vector2 offset = playerPosition - Position();
    const float distance = offset.Length();
    if (distance > kIdleFeelDistance && AngleBetween(Heading(offset), Yaw()) > kIdleViewHalfAngle)
        return false;
    return SeesPlayer(playerPosition, stats.sightRange);
}

bool Enemy::Clear(const GridMap& map, Engine::Vector2 direction, float ahead) const {
    const float length = direction.Length();
    if (length <= 1e-4f) return false;
    const Engine::Vector2 probe = Position() + direction * ((stats.radius + ahead) / length);
    return map.IsFloor(map.CellAt(probe));
}

void Enemy::Step(float deltaTime) {
    LevelWorld* world = world_.Get();
    if (IsDead()) {
        secondsDead_ += deltaTime;
        return;
    }
    if (!world || !body_) return;
    clock_ += deltaTime;
    PlayerCharacter* player = world->Player();
    Engine::Vector2 velocity;
    attackCooldown_ = std::max(0.0f, attackCooldown_ - deltaTime);
    if (player && !player->IsDead()) {
        const Engine::Vector2 target = player->Position();
        if (state_ == State::Idle && Notices(target)) {
            // Found: it wakes and leaves an ambush, and calls out to the others, further than a
            // shot carries.
            Alert();
            world->RaiseAlarm(*this, kCallLoudness);
        }
        if (held) {
            if (SeesPlayer(target, stats.attackRange)) {
                Face(target - Position());
                if (attackCooldown_ <= 0) Attack();
            }
        } else if (state_ == State::Idle) {
            velocity = Patrol();
        } else if (SeesPlayer(target, stats.attackRange)) {
            state_ = State::Attacking;
            Face(target - Position());
            if (attackCooldown_ <= 0) Attack();
            velocity = Fight(*world, target);
        } else {
            state_ = State::Chasing;
            velocity = Chase(*world, target);
        }
    } else if (state_ != State::Idle) {
        state_ = State::Chasing;
    }
    body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

Engine::Vector2 Enemy::Patrol() {
    if (route_.size() < 2) return {};
    Engine::Vector2 to = route_[patrolNext_] - Position();
    if (to.Length() < 0.3f) {
        // Back and forth along the route.
        if (patrolNext_ + 1 >= route_.size()) patrolStep_ = -1;
        if (patrolNext_ == 0) patrolStep_ = 1;
        patrolNext_ = static_cast<std::size_t>(static_cast<int>(patrolNext_) + patrolStep_);
        to = route_[patrolNext_] - Position();
    }
    const float length = to.Length();
    if (length <= 1e-4f) return {};
    Face(to);
    return to * (stats.speed * kPatrolPace / length);
}

Engine::Vector2 Enemy::Chase(const LevelWorld& world, Engine::Vector2 target) {
    const GridMap& map = world.Map();
    const FlowField& field = world.PlayerField();
    const GridCell cell = map.CellAt(Position());
    // In the player's cell, or cut off from it, it heads straight for the player.
    Engine::Vector2 waypoint = target;
    if (field.Distance(cell) > 0) waypoint = Waypoint(map, field, cell);
    Engine::Vector2 direction = waypoint - Position();
    const float length = direction.Length();
    if (length <= 1e-4f) return {};
    direction = direction * (1 / length);
    if (stats.tactic == EnemyTactic::Weave && (target - Position()).Length() > kWeaveFrom &&
        SeesPlayer(target, stats.sightRange)) {
        // In the open it weaves, so it is harder to hit on its way in.
        const Engine::Vector2 side{direction.y, -direction.x};
        const Engine::Vector2 weave = side * (std::sin(clock_ * kWeaveRadiansPerSecond) * kWeaveAmount);
        if (Clear(map, weave, 0.3f)) {
            direction = direction + weave;
            direction = direction * (1 / direction.Length());
        }
    }
    Face(direction);
    return direction * stats.speed;
}

Engine::Vector2 Enemy::Fight(const LevelWorld& world, Engine::Vector2 target) {
    const GridMap& map = world.Map();
    const Engine::Vector2 toPlayer = target - Position();
    const float distance = toPlayer.Length();
    if (distance <= 1e-4f) return {};
    const Engine::Vector2 unit = toPlayer * (1 / distance);
    const Engine::Vector2 right{unit.y, -unit.x};
    switch (stats.tactic) {
    case EnemyTactic::Stand:
        return {};
    case EnemyTactic::Strafe: {
        if (clock_ >= sideUntil_ || !Clear(map, right * side_, 0.3f)) {
            if (clock_ >= sideUntil_ || Clear(map, right * -side_, 0.3f)) side_ = -side_;
            sideUntil_ = clock_ + Engine::Random::Range(kStrafeMinSeconds, kStrafeMaxSeconds);
        }
        if (!Clear(map, right * side_, 0.3f)) return {};
        return right * (side_ * stats.speed * kStrafePace);
    }
    case EnemyTactic::Charge:
    case EnemyTactic::Weave: {
        // Presses in until it is at arm's length.
        const float reach = stats.radius + 0.6f;
        if (distance <= reach) return {};
        return unit * stats.speed;
    }
    case EnemyTactic::KeepAway: {
        if (distance >= stats.keepAway) return {};
        const Engine::Vector2 away = unit * -1.0f;
        if (Clear(map, away, 0.4f)) return away * stats.speed;
        // Its back to a wall: it slips sideways instead.
        if (Clear(map, right, 0.4f)) return right * stats.speed;
        if (Clear(map, right * -1.0f, 0.4f)) return right * -stats.speed;
        return {};
    }
    }
    return {};
}

Engine::Vector2 Enemy::Waypoint(const GridMap& map, const FlowField& field, GridCell cell) const {
    // Cuts across the field's cell-by-cell steps: the farthest of the next few cells that the
    // whole body can reach in a straight line, so a chase runs smoothly instead of zig-zagging
    // from cell centre to cell centre.
    constexpr int kLookAhead = 3;
    const Engine::Vector2 from = Position();
    GridCell next = field.Next(cell);
    Engine::Vector2 best = map.CellCentre(next);
    for (int i = 1; i < kLookAhead && field.Distance(next) > 0; ++i) {
        const GridCell further = field.Next(next);
        const Engine::Vector2 to = map.CellCentre(further);
        const Engine::Vector2 d = to - from;
        const float length = d.Length();
        if (length <= 0) break;
        const Engine::Vector2 side{-d.y * (stats.radius / length), d.x * (stats.radius / length)};
        if (!map.HasLineOfSight(from + side, to + side) || !map.HasLineOfSight(from - side, to - side)) break;
        best = to;
        next = further;
    }
    return best;
}

void Enemy::Attack() {
    LevelWorld* world = world_.Get();
    PlayerCharacter* player = world ? world->Player() : nullptr;
    if (!player) return;
    attackCooldown_ = stats.attackRate > 0 ? 1.0f / stats.attackRate : 1.0f;
    // Full accuracy up to a third of the attack range, then down to a quarter of it at the range's end.
    const float distance = (player->Position() - Position()).Length();
    const float reach = stats.attackRange > 0 ? distance / stats.attackRange : 0;
    const float chance = stats.accuracy * std::clamp(1.5f - 1.5f * reach, 0.25f, 1.0f);
    const bool hit = Engine::Random::value() < chance;
    if (hit) player->ApplyDamage(stats.damage, Position());
    attacked.Invoke(*this, hit);
    // Gunfire carries: those around come to see.
    world->RaiseAlarm(*this);
}

void Enemy::SyncFromBody() {
    if (!body_ || !world_ || IsDead()) return;
    const b2Vec2 p = body_->GetPosition();
    auto& t = gameObject().transform.localPosition;
    const auto parent = gameObject().Parent() ? gameObject().Parent()->Position() : Engine::Vector3{};
    t.x = p.x - parent.x;
    t.z = p.y - parent.z;
}

void Enemy::OnDestroy() {
    if (auto* world = world_.Get()) world->DestroyBody(body_);
    body_ = nullptr;
}

} // namespace Toolkit
