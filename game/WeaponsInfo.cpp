/*
 * Turns a JSON list of resource paths into weapon pointers and answers lookups on them. FromJson
 * adds one element per entry in list order, so IndexOf and At can convert between a pointer and a
 * weapon number. The four best-weapon queries share one scan and differ only in the comparison
 * they pass. Elements can be null, so code that walks the list or calls At has to check.
 */
#include "game/WeaponsInfo.h"

#include "engine/core/AssetFields.h"
#include "engine/core/Log.h"

std::unique_ptr<WeaponsInfo> WeaponsInfo::FromJson(const nlohmann::json& json, const std::string& path) {
    auto info = std::make_unique<WeaponsInfo>();
    const auto it = json.find("weapons");
    if (it == json.end() || !it->is_array()) {
        Engine::Log::Warning("WeaponsInfo " + path + " has no 'weapons' list");
        // The result is an empty catalogue rather than nullptr, so At then answers nullptr for
        // every number.
        return info;
    }
    for (const auto& entry : *it) {
        // The type is tested first because get<std::string>() throws on an entry that is not a
        // string.
        Weapon* weapon =
            entry.is_string() ? Engine::Resources::Load<Weapon>(entry.get<std::string>()) : nullptr;
        if (!weapon)
            Engine::Log::Warning("WeaponsInfo " + path + ": weapon " + Engine::JsonPreview(entry) +
                                 " could not be loaded");
        info->weapons.push_back(weapon);
    }
    return info;
}

WeaponsInfo* WeaponsInfo::Load() { return Engine::Resources::Load<WeaponsInfo>(ResourcePath); }

int WeaponsInfo::IndexOf(const Weapon* weapon) const {
    // Without this check a null argument would match the first entry that failed to load and
    // return its number.
    if (!weapon) return -1;
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i] == weapon) return static_cast<int>(i);
    return -1;
}

Weapon* WeaponsInfo::At(int weaponNumber) const {
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(weaponNumber)];
}

namespace {
template <class Better> Weapon* Best(const std::vector<Weapon*>& weapons, Better better) {
    Weapon* best = nullptr;
    // The comparison has to be strict to keep the earliest of equals: with damages 5, 8, 8 the
    // second entry replaces the first and the third does not replace it.
    for (Weapon* w : weapons)
        if (w && (!best || better(*w, *best))) best = w;
    return best;
}
} // namespace

Weapon* WeaponsInfo::BestDamageWeapon() const {
    return Best(weapons, [](const Weapon& a, const Weapon& b) { return a.damage > b.damage; });
}
Weapon* WeaponsInfo::BestAmmoWeapon() const {
    return Best(weapons, [](const Weapon& a, const Weapon& b) { return a.ammo > b.ammo; });
}
Weapon* WeaponsInfo::BestMagazineWeapon() const {
    return Best(weapons, [](const Weapon& a, const Weapon& b) { return a.magazineSize > b.magazineSize; });
}
Weapon* WeaponsInfo::BestAccuracyWeapon() const {
    // Less inaccuracy is better, so the comparison is turned round: 0.1 beats 0.3.
    return Best(weapons, [](const Weapon& a, const Weapon& b) { return a.inaccuracy < b.inaccuracy; });
}
