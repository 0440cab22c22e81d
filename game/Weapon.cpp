#include "game/Weapon.h"

namespace {
template <class T>
void Field(const nlohmann::json& json, const std::string& path, const char* key, T& field) {
    try {
        Engine::ReadField(json, key, field);
    } catch (const nlohmann::json::exception&) {
        Engine::Log::Warning("Weapon " + path + ": field '" + key +
                             "' has an unusable value; the default is kept");
    }
}
} // namespace

std::unique_ptr<Weapon> Weapon::FromJson(const nlohmann::json& json, const std::string& path) {
    auto w = std::make_unique<Weapon>();
    Field(json, path, "weaponName", w->weaponName);
    Field(json, path, "weaponImage", w->weaponImage.path);
    Field(json, path, "weaponModel", w->weaponModel);
    Field(json, path, "price", w->price);
    Field(json, path, "damage", w->damage);
    Field(json, path, "ammo", w->ammo);
    Field(json, path, "magazineSize", w->magazineSize);
    Field(json, path, "inaccuracy", w->inaccuracy);
    return w;
}
