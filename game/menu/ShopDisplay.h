#pragma once
// What the weapon shop shows beside the menu's own controls, kept up to date every frame from the
// profile and the weapon on display: each list button's price while its weapon is not owned and
// its mark while equipped, the displayed weapon's stats against the catalogue's best, and the
// equip button's caption (equipped or not).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <array>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine
class MainMenuNew;
class Weapon;

class ShopDisplay : public Engine::Component {
public:
    static constexpr std::size_t kStats = 4;
    // The stats' names, which are also their text keys.
    static constexpr const char* kStatNames[kStats] = {"DAMAGE", "FIRE RATE", "MAGAZINE", "RESERVE"};
    static constexpr const char* EquippedText = "EQUIPPED";
    static constexpr const char* EquipText = "EQUIP";

    struct Entry {
        Engine::Ref<Engine::GameObject> price;    // shown while the weapon is not owned
        Engine::Ref<Engine::GameObject> equipped; // shown while it is the equipped weapon
    };
    struct Stat {
        Engine::Ref<Engine::Image> bar; // filled to the value's share of the catalogue's best
        Engine::Ref<Engine::Text> value;
    };

    Engine::Ref<MainMenuNew> menu;
    std::vector<Entry> entries; // element i belongs to catalogue weapon i
    std::array<Stat, kStats> stats;
    Engine::Ref<Engine::Text> equipCaption;

    void OnUpdate() override;

    // A weapon's four stats: damage per shot, shots per second, magazine and reserve rounds.
    static std::array<float, kStats> StatsOf(const Weapon& weapon);
};
