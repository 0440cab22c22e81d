#pragma once
// The weapon catalogue. A weapon's index in `weapons` is its weapon number everywhere: the profile
// stores ownership and the equipped weapon by it, the shop buys by it, levels arm the player by it.
#include "game/Weapon.h"

#include <vector>

class WeaponsInfo : public Engine::Asset {
public:
    static constexpr const char* TypeName = "WeaponsInfo";
    static constexpr const char* ResourcePath = "Data/Weapons/WeaponsInfo";
    // Entries are resource paths of Weapon assets. An entry that cannot be loaded stays in the
    // list as nullptr (with a warning), so the numbers of the weapons after it do not shift.
    static std::unique_ptr<WeaponsInfo> FromJson(const nlohmann::json& json, const std::string& path);
    // The shipped catalogue, or nullptr when it is missing or not a catalogue.
    static WeaponsInfo* Load();

    std::vector<Weapon*> weapons;

    // Index of the first entry that is this very asset; -1 when there is none.
    int IndexOf(const Weapon* weapon) const;
    // Earliest entry wins a tie; nullptr for an empty catalogue.
    Weapon* BestDamageWeapon() const;
    Weapon* BestAmmoWeapon() const;
    Weapon* BestMagazineWeapon() const;
    Weapon* BestAccuracyWeapon() const;
    // The entry at a weapon number, nullptr when out of range.
    Weapon* At(int weaponNumber) const;
};
