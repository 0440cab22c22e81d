#include "game/Weapon.h"
#include "engine/core/AssetFields.h"

std::unique_ptr<Weapon> Weapon::FromJson(const nlohmann::json& json, const std::string& path) {
    auto w = std::make_unique<Weapon>();
    const Engine::AssetFields fields(json, "Weapon " + path);
    fields.Read("weaponName", w->weaponName);
    fields.Read("weaponImage", w->weaponImage.path);
    fields.Read("weaponModel", w->weaponModel);
    fields.Read("price", w->price);
    fields.Read("damage", w->damage);
    fields.Read("ammo", w->ammo);
    fields.Read("magazineSize", w->magazineSize);
    fields.Read("inaccuracy", w->inaccuracy);
    return w;
}
