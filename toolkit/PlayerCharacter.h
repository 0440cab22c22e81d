#pragma once
// The player's character: a circle body in the level's physics that walks, turns, carries the
// weapons and takes damage. Its position is its object's transform (x, z), its yaw the transform's
// y angle in degrees (0 looks along +z, 90 along +x). The level world runs its step each frame:
// read the input, turn, walk, switch or step the current weapon.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "toolkit/Event.h"
#include "toolkit/InputReader.h"
#include "toolkit/Walker.h"

#include <vector>

class b2Body;

namespace Toolkit {

class LevelWorld;
class Weapon;

class PlayerCharacter : public Engine::Component {
public:
    float maxHitPoints = 100;
    // The weapon objects in weapon-number order; an entry may be empty.
    std::vector<Engine::Ref<Engine::GameObject>> weaponObjects;
    float switchLowerTime = 0.25f; // seconds to lower a weapon
    float switchRaiseTime = 0.25f; // seconds to raise one

    float HitPoints() const { return hitPoints_; }
    void SetHitPoints(float hitPoints);
    bool Invulnerable() const { return invulnerable_; }
    void SetInvulnerable(bool invulnerable) { invulnerable_ = invulnerable; }
    bool IsDead() const { return hitPoints_ <= 0; }
    // Loses hit points unless invulnerable or already dead (never below 0).
    void ApplyDamage(float amount);
    // The same, from something at `from` (world x, z), which the view shows as a direction.
    void ApplyDamage(float amount, Engine::Vector2 from);
    // Where the last hit that cost hit points came from, and how many such hits there were.
    Engine::Vector2 LastDamageSource() const { return lastDamageSource_; }
    int HitsTaken() const { return hitsTaken_; }
    // Raised after each hit that cost hit points: (player, damage taken).
    Event<PlayerCharacter&, float> damaged;

    InputReader& GetInputReader() { return input_; }
    const InputReader& GetInputReader() const { return input_; }
    Walker& GetWalker() { return walker_; }
    const Walker& GetWalker() const { return walker_; }

    // The weapon component of an entry of weaponObjects, nullptr for an empty or unknown entry.
    Weapon* WeaponAt(int weaponNumber) const;
    Weapon* CurrentWeapon() const;
    int CurrentWeaponNumber() const { return current_; }
    // Lowers the current weapon and raises weapon `weaponNumber`, across frames. With
    // `offHandThrow` the current weapon is lowered for a throw with the other hand and nothing is
    // raised; with `endOfThrow` the throw is over, so nothing is lowered before the raise. A
    // number without a weapon, a weapon not carried, or one with no rounds at all, is refused
    // (empty id).
    Engine::RoutineId SwitchWeapon(int weaponNumber, bool offHandThrow, bool endOfThrow);
    bool IsSwitching() const { return switching_; }
    // Makes a weapon the current one at once, ready to fire (the level builder arms weapon 0).
    void Equip(int weaponNumber);

    Engine::Vector2 Position() const; // world (x, z)
    float Yaw() const;                // degrees
    Engine::Vector2 Forward() const;  // unit vector (x, z) of the yaw
    void SetYaw(float degrees);
    // Moves the body at once (tests, automation); no collision on the way.
    void Teleport(Engine::Vector2 position);

    // The level it stands in, nullptr outside one.
    LevelWorld* Level() const { return world_.Get(); }

    // Run by the level world.
    void Attach(LevelWorld& world, b2Body* body);
    void Step(float deltaTime);
    void SyncFromBody();

    void OnDestroy() override;

private:
    Engine::Routine SwitchRoutine(int weaponNumber, bool offHandThrow, bool endOfThrow);

    float hitPoints_ = 100;
    bool invulnerable_ = false;
    Engine::Vector2 lastDamageSource_;
    int hitsTaken_ = 0;
    InputReader input_;
    Walker walker_;
    int current_ = -1;
    bool switching_ = false;
    Engine::RoutineId switchRoutine_;
    Engine::Ref<LevelWorld> world_;
    b2Body* body_ = nullptr;
};

} // namespace Toolkit
