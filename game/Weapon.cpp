#include "game/Weapon.h"
#include "engine/core/AssetFields.h"

namespace {
// A price or a round count below zero has no meaning; a negative price would even pay the player
// for buying the weapon. Such a value keeps the default, as a value of the wrong type does.
void ReadCount(const Engine::AssetFields& fields, const char* key, int& field) {
    int value = field;
    fields.Read(key, value);
    if (value >= 0)
        field = value;
    else
        fields.Unusable(key);
}
} // namespace

std::unique_ptr<Weapon> Weapon::FromJson(const nlohmann::json& json, const std::string& path) {
    auto w = std::make_unique<Weapon>();
    const Engine::AssetFields fields(json, "Weapon " + path);
    fields.Read("weaponName", w->weaponName);
    fields.Read("weaponImage", w->weaponImage.path);
    fields.Read("weaponModel", w->weaponModel);
    ReadCount(fields, "price", w->price);
    fields.Read("damage", w->damage);
    ReadCount(fields, "ammo", w->ammo);
    ReadCount(fields, "magazineSize", w->magazineSize);
    fields.Read("inaccuracy", w->inaccuracy);
    return w;
}
