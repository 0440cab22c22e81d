/*
 * Turns each frame's input into a velocity for the physics body and steps the weapon in hand,
 * while a routine spread over several frames handles weapon changes. Step only requests movement;
 * SyncFromBody copies the result into the transform once physics has run, so both are needed in
 * each frame. The body belongs to the level's physics world, so it is touched only while the
 * reference to that level still resolves. The current weapon number and the switching flag are
 * shared by Equip, SwitchWeapon and the routine, and the first two stop a running routine before
 * changing weapons.
 */
#include "toolkit/PlayerCharacter.h"

#include "engine/math/Angle.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/Weapon.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Toolkit {

// NaN and infinity become 0, which means dead. There is no cap at maxHitPoints, and `damaged` is
// not raised.
void PlayerCharacter::SetHitPoints(float hitPoints) {
    hitPoints_ = std::isfinite(hitPoints) ? std::max(0.0f, hitPoints) : 0.0f;
}

// Without a known source the character's own position is recorded, so the hit has no direction.
void PlayerCharacter::ApplyDamage(float amount) { ApplyDamage(amount, Position()); }

void PlayerCharacter::ApplyDamage(float amount, Engine::Vector2 from) {
    if (invulnerable_ || IsDead() || !(amount > 0) || !std::isfinite(amount)) return;
    const float before = hitPoints_;
    hitPoints_ = std::max(0.0f, hitPoints_ - amount);
    lastDamageSource_ = from;
    ++hitsTaken_;
    // Raised last, so handlers see the updated state. The amount is what was really lost: 25
    // damage at 10 hit points reports 10.
    damaged.Invoke(*this, before - hitPoints_);
}

Weapon* PlayerCharacter::WeaponAt(int weaponNumber) const {
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(weaponObjects.size())) return nullptr;
    auto* object = weaponObjects[static_cast<std::size_t>(weaponNumber)].Get();
    return object ? object->GetComponent<Weapon>() : nullptr;
}

// The number starts at -1, so this is nullptr until a weapon has been equipped or switched to.
Weapon* PlayerCharacter::CurrentWeapon() const { return WeaponAt(current_); }

// Skips the checks of SwitchWeapon: a weapon that is not carried or has no rounds is accepted.
// Every weapon is holstered first, so exactly one ends up ready.
void PlayerCharacter::Equip(int weaponNumber) {
    Weapon* next = WeaponAt(weaponNumber);
    if (!next) return;
    if (switching_) StopRoutine(switchRoutine_);
    switching_ = false;
    for (std::size_t i = 0; i < weaponObjects.size(); ++i)
        if (auto* w = WeaponAt(static_cast<int>(i))) w->SetState(Weapon::State::Holstered);
    current_ = weaponNumber;
    next->SetState(Weapon::State::Ready);
}

Engine::RoutineId PlayerCharacter::SwitchWeapon(int weaponNumber, bool offHandThrow, bool endOfThrow) {
    Weapon* next = WeaponAt(weaponNumber);
    // This applies to an off-hand throw as well, so the number passed must name a usable weapon
    // even though the routine will not raise it.
    if (!next || !next->carried || next->LoadedRounds() + next->ReserveAmmo() <= 0) return {};
    Weapon* current = CurrentWeapon();
    // Already in hand and ready, so there is nothing to do. After a throw the same weapon is
    // holstered, not ready, and therefore gets past this check.
    if (!offHandThrow && !switching_ && weaponNumber == current_ && current && current->IsReady()) return {};
    if (switching_) {
        // A new switch takes over: whatever was on its way up or down goes away at once.
        StopRoutine(switchRoutine_);
        // The stopped routine never reaches its own reset of the flag. Holstering the half-moved
        // weapon also lets the new routine skip lowering and go straight to raising.
        switching_ = false;
        if (current && current->GetState() != Weapon::State::Ready)
            current->SetState(Weapon::State::Holstered);
    }
    switchRoutine_ = StartRoutine(SwitchRoutine(weaponNumber, offHandThrow, endOfThrow));
    return switchRoutine_;
}

Engine::Routine PlayerCharacter::SwitchRoutine(int weaponNumber, bool offHandThrow, bool endOfThrow) {
    switching_ = true;
    Weapon* current = CurrentWeapon();
    if (!endOfThrow && current && current->GetState() != Weapon::State::Holstered) {
        current->SetState(Weapon::State::Lowering);
        co_await Engine::WaitSeconds(switchLowerTime);
        // Looked up again after the wait, because the weapon object may have gone in the meantime.
        if ((current = CurrentWeapon())) current->SetState(Weapon::State::Holstered);
    }
    if (offHandThrow) {
        // The other hand throws; the weapon comes back with a switch that ends the throw.
        switching_ = false;
        co_return;
    }
    // Changed only between lowering and raising, so CurrentWeapon is the old weapon on its way
    // down and the new one on its way up. With the default times a full switch takes 0.25 + 0.25 =
    // 0.5 s.
    current_ = weaponNumber;
    if (Weapon* next = CurrentWeapon()) {
        next->SetState(Weapon::State::Raising);
        co_await Engine::WaitSeconds(switchRaiseTime);
        if ((next = CurrentWeapon())) next->SetState(Weapon::State::Ready);
    }
    switching_ = false;
}

Engine::Vector2 PlayerCharacter::Position() const {
    const auto& p = gameObject().transform.localPosition;
    return {p.x, p.z};
}

float PlayerCharacter::Yaw() const { return gameObject().transform.localEulerAngles.y; }

Engine::Vector2 PlayerCharacter::Forward() const {
    const float a = Yaw() * Engine::kDegreesToRadians;
    return {std::sin(a), std::cos(a)};
}

void PlayerCharacter::SetYaw(float degrees) {
    if (std::isfinite(degrees)) gameObject().transform.localEulerAngles.y = Engine::Wrap360(degrees);
}

void PlayerCharacter::Teleport(Engine::Vector2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    auto& t = gameObject().transform.localPosition;
    t.x = position.x;
    t.z = position.y;
    // The body has to move too, or the next SyncFromBody would put the old position back.
    if (body_ && world_) body_->SetTransform(b2Vec2(position.x, position.y), 0);
}

void PlayerCharacter::Attach(LevelWorld& world, b2Body* body) {
    world_ = &world;
    body_ = body;
}

void PlayerCharacter::Step(float deltaTime) {
    input_.Read(deltaTime);
    const InputFrame& in = input_.Frame();
    Engine::Vector2 velocity;
    // A dead player neither turns, walks nor switches, but input is still read and the weapon
    // still stepped.
    if (!IsDead()) {
        SetYaw(Yaw() + in.lookDegrees);
        const Engine::Vector2 forward = Forward();
        const Engine::Vector2 right{forward.y, -forward.x};
        Engine::Vector2 wish =
            forward * static_cast<float>(in.verticalAxis) + right * static_cast<float>(in.horizontalAxis);
        // Normalised so that a diagonal is no faster: forward plus right has length 1.41, yet the
        // speed stays 4 rather than 5.66. The length test avoids dividing by zero when no key is
        // held.
        if (const float length = wish.Length(); length > 0) velocity = wish * (walker_.Speed() / length);
        if (in.weaponKey >= 0) SwitchWeapon(in.weaponKey, false, false);
    }
    if (body_ && world_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    // Comes after the turn, so a shot leaves along this frame's yaw.
    if (Weapon* weapon = CurrentWeapon()) weapon->Step(deltaTime, in, *this);
}

// Only x and z come from physics; height and yaw belong to the transform.
void PlayerCharacter::SyncFromBody() {
    if (!body_ || !world_) return;
    const b2Vec2 p = body_->GetPosition();
    auto& t = gameObject().transform.localPosition;
    t.x = p.x;
    t.z = p.y;
}

void PlayerCharacter::OnDestroy() {
    // If the level is already gone, its physics world took the body with it and the pointer must
    // not be used.
    if (auto* world = world_.Get()) world->DestroyBody(body_);
    body_ = nullptr;
}

} // namespace Toolkit
