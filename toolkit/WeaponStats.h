#pragma once
// The weapons the player character carries, in weapon-number order, named like the weapon
// catalogue's assets. The combat values are what a weapon has before the game arms it from the
// catalogue; fire rate and reload time belong to the toolkit alone.
#include <string>
#include <vector>

namespace Toolkit {

class Weapon;

struct WeaponStats {
    std::string name;
    int magazine = 12;
    int reserve = 60;
    int damage = 20;
    float spread = 0.04f;
    float fireRate = 3;
    float reloadTime = 1.2f;
    int pellets = 1;

    static const std::vector<WeaponStats>& All();
    // Copies the values onto a weapon (loaded rounds = a full magazine).
    void ApplyTo(Weapon& weapon, int weaponNumber) const;
};

} // namespace Toolkit
