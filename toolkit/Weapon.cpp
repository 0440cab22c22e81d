/*
 * Runs a weapon as a small state machine: Step counts down the cooldown and the reload, fires or
 * reloads on input, and then publishes the counters. Firing is possible only in Ready, which the
 * player's switch routine grants and withdraws through SetState. Ammunition changes go through the
 * two setters, so listeners hear of each one.
 */
#include "toolkit/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Angle.h"
#include "engine/ui/Animator.h"
#include "toolkit/Enemy.h"
#include "toolkit/InputReader.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/WeaponHooks.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {
namespace {
constexpr const char* kFireState = "Fire";
constexpr const char* kReloadState = "Reload";
constexpr const char* kIdleState = "Idle";
} // namespace

void Weapon::SetLoadedRounds(int rounds) {
    if (rounds == loadedRounds_) return;
    loadedRounds_ = rounds;
    changed.Invoke(*this);
}

void Weapon::SetReserveAmmo(int rounds) {
    if (rounds == reserveAmmo_) return;
    reserveAmmo_ = rounds;
    changed.Invoke(*this);
}

void Weapon::SetState(State state) {
    if (state_ == State::Reloading && state != State::Reloading) {
        // A reload cut short by a switch leaves the magazine as it was.
        reloadLeft_ = 0;
        if (auto* a = Animation()) a->Play(kIdleState);
    }
    state_ = state;
}

bool Weapon::StartReload() {
    // Requiring Ready keeps a weapon that is being raised, lowered or already reloaded from
    // starting over.
    if (state_ != State::Ready || loadedRounds_ >= roundsPerMagazine || reserveAmmo_ <= 0 ||
        roundsPerReload <= 0)
        return false;
    state_ = State::Reloading;
    reloadLeft_ = std::max(0.0f, reloadTime);
    if (auto* a = Animation()) a->Play(kReloadState);
    return true;
}

void Weapon::FinishReload(const WeaponHooks* hooks) {
    const int room = std::max(0, roundsPerMagazine - loadedRounds_);
    // Limited by the reload size, the room and the reserve: with 5 of 12 loaded and 4 in reserve,
    // room is 7 but only 4 move, giving 9 loaded and 0 left.
    const int moved = std::clamp(std::min(roundsPerReload, room), 0, std::max(0, reserveAmmo_));
    state_ = State::Ready;
    SetLoadedRounds(loadedRounds_ + moved);
    SetReserveAmmo(reserveAmmo_ - moved);
    if (auto* a = Animation()) {
        a->Play(kIdleState);
        if (hooks) hooks->ReloadStateExited(*a);
    }
}

void Weapon::Step(float deltaTime, const InputFrame& input, PlayerCharacter& player) {
    const LevelWorld* level = player.Level();
    const WeaponHooks* hooks = level ? &level->weaponHooks() : nullptr;
    cooldown_ = std::max(0.0f, cooldown_ - deltaTime);
    if (state_ == State::Reloading) {
        reloadLeft_ -= deltaTime;
        if (reloadLeft_ <= 0) FinishReload(hooks);
    } else if (state_ == State::Ready && !player.IsDead()) {
        if (input.reloadPressed) {
            StartReload();
        } else if ((input.fireHeld || input.firePressed) && cooldown_ <= 0) {
            if (loadedRounds_ > 0) Fire(player, input.zoomHeld, hooks);
            // An empty magazine reloads by itself, as soon as the trigger is pulled or the last
            // round has left.
            if (loadedRounds_ <= 0) StartReload();
        }
    }
    if (hooks) PublishCounters(*hooks);
}

void Weapon::PublishCounters(const WeaponHooks& hooks) const {
    hooks.PublishCounters(loadedRounds_, reserveAmmo_);
}

bool Weapon::Fire(PlayerCharacter& player, bool zoomed, const WeaponHooks* hooks) {
    LevelWorld* world = player.Level();
    // Half the cone, to either side of the yaw: a spread of 0.04 gives ±0.02 radians, or ±0.01
    // when zoomed at factor 0.5.
    const float half = std::max(0.0f, spread) * (zoomed ? zoomSpreadFactor : 1.0f) / 2;
    const Engine::Vector2 from = player.Position();
    // A rate of 3 means 0.33 s between shots; a rate of zero or less means no wait at all.
    cooldown_ = fireRate > 0 ? 1.0f / fireRate : 0.0f;
    ++shotsFired_;
    SetLoadedRounds(loadedRounds_ - 1);
    if (auto* a = Animation()) {
        a->Play(kFireState);
        if (hooks) hooks->FireStateEntered(*a);
    }
    bool hitSomething = false;
    for (int i = 0; i < std::max(1, pellets); ++i) {
        const float angle = player.Yaw() * Engine::kDegreesToRadians + Engine::Random::Range(-half, half);
        const Engine::Vector2 direction{std::sin(angle), std::cos(angle)};
        Shot shot{from, from + direction * range, nullptr};
        if (world) {
            const RayHit hit = world->CastRay(from, direction, range, &player.gameObject());
            shot.to = hit.point;
            // Checked per pellet, so an enemy killed by an earlier pellet of this shot is neither
            // damaged nor counted again.
            shot.enemy = hit.enemy && !hit.enemy->IsDead() ? hit.enemy : nullptr;
        }
        if (shot.enemy) {
            hitSomething = true;
            shot.enemy->ApplyDamage(static_cast<float>(damage));
        }
        fired.Invoke(*this, shot);
    }
    if (hitSomething) ++hits_;
    // After the damage, so enemies killed by this shot no longer hear it.
    if (world) world->PlayerFired();
    return true;
}

Engine::Animator* Weapon::Animation() const { return GetComponent<Engine::Animator>(); }

} // namespace Toolkit
