#include "toolkit/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Toolkit {
namespace {
constexpr float kRadians = 180 / 3.14159265358979f;

float Heading(Engine::Vector2 direction) {
    float degrees = std::atan2(direction.x, direction.y) * kRadians;
    return degrees < 0 ? degrees + 360 : degrees;
}
} // namespace

void Enemy::Attach(LevelWorld& world, b2Body* body) {
    world_ = &world;
    body_ = body;
    hitPoints_ = stats.hitPoints;
    // Not all at once: an alerted group fires a ragged volley.
    attackCooldown_ = stats.attackRate > 0 ? Engine::Random::Range(0.3f, 1.0f) / stats.attackRate : 0;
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
    if (state_ == State::Idle) state_ = State::Chasing;
}

Engine::Vector2 Enemy::Position() const {
    const auto p = gameObject().Position();
    return {p.x, p.z};
}

float Enemy::Yaw() const { return gameObject().transform.localEulerAngles.y; }

bool Enemy::SeesPlayer(Engine::Vector2 playerPosition, float range) const {
    const Engine::Vector2 offset = playerPosition - Position();
    if (offset.Length() > range) return false;
    const LevelWorld* world = world_.Get();
    return world && world->Map().HasLineOfSight(Position(), playerPosition);
}

void Enemy::Step(float deltaTime) {
    LevelWorld* world = world_.Get();
    if (IsDead() || !world || !body_) return;
    PlayerCharacter* player = world->Player();
    Engine::Vector2 velocity;
    attackCooldown_ = std::max(0.0f, attackCooldown_ - deltaTime);
    if (player && !player->IsDead()) {
        const Engine::Vector2 target = player->Position();
        if (state_ == State::Idle && SeesPlayer(target, stats.sightRange)) state_ = State::Chasing;
        if (state_ != State::Idle) {
            if (SeesPlayer(target, stats.attackRange)) {
                state_ = State::Attacking;
                gameObject().transform.localEulerAngles.y = Heading(target - Position());
                if (attackCooldown_ <= 0) Attack();
            } else {
                state_ = State::Chasing;
                const GridMap& map = world->Map();
                const FlowField& field = world->PlayerField();
                const GridCell cell = map.CellAt(Position());
                // In the player's cell, or cut off from it, it heads straight for the player.
                Engine::Vector2 waypoint = target;
                if (field.Distance(cell) > 0) waypoint = Waypoint(map, field, cell);
                const Engine::Vector2 direction = waypoint - Position();
                if (const float length = direction.Length(); length > 1e-4f) {
                    velocity = direction * (stats.speed / length);
                    gameObject().transform.localEulerAngles.y = Heading(direction);
                }
            }
        }
    } else if (state_ != State::Idle) {
        state_ = State::Chasing;
    }
    body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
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
    if (hit) player->ApplyDamage(stats.damage);
    attacked.Invoke(*this, hit);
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
