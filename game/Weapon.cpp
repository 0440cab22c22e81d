/*
 * Builds a Weapon from its JSON asset, reading each field over the default the new object already
 * holds. The path goes into the label given to AssetFields, so the asset can be identified.
 */
#include "game/Weapon.h"
#include "engine/core/AssetFields.h"

std::unique_ptr<Weapon> Weapon::FromJson(const nlohmann::json& json, const std::string& path) {
    auto w = std::make_unique<Weapon>();
    const Engine::AssetFields fields(json, "Weapon " + path);
    fields.Read("weaponName", w->weaponName);
    // Only the path is filled in here; this line loads no sprite.
    fields.Read("weaponImage", w->weaponImage.path);
    fields.Read("weaponModel", w->weaponModel);
    // A negative price would even pay the player for buying the weapon.
    fields.ReadCount("price", w->price);
    fields.Read("damage", w->damage);
    fields.ReadCount("ammo", w->ammo);
    fields.ReadCount("magazineSize", w->magazineSize);
    fields.Read("inaccuracy", w->inaccuracy);
    return w;
}
