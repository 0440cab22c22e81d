/*
 * Holds the starting values of six weapons and copies a chosen row onto a weapon, settings and
 * ammunition alike.
 */
#include "toolkit/WeaponStats.h"

#include "toolkit/Weapon.h"

namespace Toolkit {

// Rows that end at the reload time keep the default single pellet; only the Shotgun sets 3.
const std::vector<WeaponStats>& WeaponStats::All() {
    // name, magazine, reserve, damage, spread, shots per second, reload seconds, pellets
    static const std::vector<WeaponStats> weaponTable = {
        {"Pistol", 12, 60, 20, 0.04f, 3.0f, 1.2f},      {"Shotgun", 6, 24, 45, 0.12f, 1.2f, 2.0f, 3},
        {"SMG", 30, 180, 16, 0.08f, 10.0f, 1.6f},       {"AssaultRifle", 30, 150, 28, 0.05f, 8.0f, 1.8f},
        {"SniperRifle", 5, 30, 90, 0.005f, 0.8f, 2.4f}, {"MachineGun", 100, 300, 34, 0.07f, 11.0f, 3.0f},
    };
    return weaponTable;
}

// The caller passes the number because a row doesn't store its position.
void WeaponStats::ApplyTo(Weapon& weapon, int weaponNumber) const {
    weapon.weaponNumber = weaponNumber;
    weapon.roundsPerMagazine = magazine;
    weapon.roundsPerReload = magazine;
    weapon.damage = damage;
    weapon.spread = spread;
    weapon.fireRate = fireRate;
    weapon.reloadTime = reloadTime;
    weapon.pellets = pellets;
    // A Pistol gets 12 loaded and 60 in reserve.
    weapon.SetLoadedRounds(magazine);
    weapon.SetReserveAmmo(reserve);
}

} // namespace Toolkit
