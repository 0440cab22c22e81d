#pragma once
// A weapon carried by the player character, on its own scene object named like the weapon
// catalogue's asset ("Pistol", "Shotgun", ...). Firing is a hitscan ray through the level's
// physics, each ray leaving within a cone `spread` radians wide; it damages the first enemy hit and
// stops at walls. A shot is one round, whatever its number of pellets. The weapon's Engine::Animator (on the
// same object) plays "Fire" and "Reload"; entering "Fire" and leaving "Reload" call WeaponHooks.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "toolkit/Event.h"

namespace Engine {
class Animator;
}

namespace Toolkit {

class Enemy;
class PlayerCharacter;
class WeaponHooks;
struct InputFrame;

// One shot as it left the weapon.
struct Shot {
    Engine::Vector2 from, to; // world (x, z); `to` is where the ray stopped
    Enemy* enemy = nullptr;   // the enemy hit, if any
};

class Weapon : public Engine::Component {
public:
    enum class State { Holstered, Raising, Ready, Reloading, Lowering };

    int weaponNumber = 0;
    int roundsPerMagazine = 12;
    int roundsPerReload = 12;
    int damage = 20;
    float spread = 0.04f;          // width of the cone shots leave in, radians
    int pellets = 1;               // rays per shot, each dealing `damage` to what it hits
    float fireRate = 3;            // shots per second
    float reloadTime = 1.2f;       // seconds
    float range = 60;              // world units
    float zoomSpreadFactor = 0.5f; // spread while zoom is held
    // Whether the player has this weapon at all: one not carried stays in the list (so weapon
    // numbers keep matching the catalogue) but can never be switched to.
    bool carried = true;

    int LoadedRounds() const { return loadedRounds_; }
    void SetLoadedRounds(int rounds);
    int ReserveAmmo() const { return reserveAmmo_; }
    void SetReserveAmmo(int rounds);
    // Raised after each change of the loaded rounds or the reserve.
    Event<Weapon&> changed;
    // Raised for every ray of every shot.
    Event<Weapon&, const Shot&> fired;

    State GetState() const { return state_; }
    bool IsReady() const { return state_ == State::Ready; }
    int ShotsFired() const { return shotsFired_; }
    int Hits() const { return hits_; } // shots that hit at least one enemy

    // Starts a reload when the magazine is not full and there is reserve; false otherwise.
    bool StartReload();

    // The per-frame step, run by the player character while this is its current weapon: fire,
    // reload, cool down; at its end the counters go to WeaponHooks.
    void Step(float deltaTime, const InputFrame& input, PlayerCharacter& player);
    void PublishCounters(const WeaponHooks& hooks) const;

    // Used by the player's weapon-switch routine.
    void SetState(State state);

private:
    bool Fire(PlayerCharacter& player, bool zoomed, const WeaponHooks* hooks);
    void FinishReload(const WeaponHooks* hooks);
    Engine::Animator* Animation() const;

    int loadedRounds_ = 12;
    int reserveAmmo_ = 60;
    State state_ = State::Holstered;
    float cooldown_ = 0;
    float reloadLeft_ = 0;
    int shotsFired_ = 0;
    int hits_ = 0;
};

} // namespace Toolkit
