#pragma once
// One weapon of the catalogue: shop data and combat data. The asset's own name (its file name) is
// the name of the shooter toolkit's weapon object that it configures.
#include "engine/core/AssetRef.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"

#include <string>

class Weapon : public Engine::Asset {
public:
    static constexpr const char* TypeName = "Weapon";
    // A field of the wrong type keeps its default and logs a warning naming the field.
    static std::unique_ptr<Weapon> FromJson(const nlohmann::json& json, const std::string& path);

    std::string weaponName = "New Weapon";
    Engine::AssetRef<Engine::Sprite> weaponImage;
    std::string weaponModel; // object template name, unused by the game so far
    int price = 0;
    float damage = 0;
    int ammo = 0;
    int magazineSize = 0;
    float inaccuracy = 0;
};
