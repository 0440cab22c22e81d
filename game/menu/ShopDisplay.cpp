/*
 * Refreshes the weapon shop's display each frame by reading the menu, the player's profile and the
 * catalogue, and changes none of them. OnUpdate first sets the price and equipped marks of the
 * list, then the stat bars and figures of the weapon on display, then the equip caption. StatsOf
 * gives every weapon the same four-number layout, so the catalogue's best and the displayed weapon
 * can be compared index by index. Without a menu or a profile nothing is touched, and the controls
 * keep their last state.
 */
#include "game/menu/ShopDisplay.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/services/LocalizationManager.h"
#include "game/Prefs.h"
#include "game/Weapon.h"
#include "game/WeaponsInfo.h"
#include "game/menu/MainMenuNew.h"
#include "toolkit/WeaponStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Gives one decimal when fraction is set, otherwise none: 7.46 becomes "7.5" or "7".
std::string Figure(float value, bool fraction) {
    char text[32];
    std::snprintf(text, sizeof text, fraction ? "%.1f" : "%.0f", static_cast<double>(value));
    return text;
}

// The catalogue asset's own name (its file name) names the toolkit's weapon.
float FireRateOf(const Weapon& weapon) {
    const std::string& path = weapon.Path();
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path serves
    // as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const auto& stats : Toolkit::WeaponStats::All())
        if (stats.name == name) return stats.fireRate;
    // A weapon with no toolkit entry of that name counts as 0, which leaves its fire rate bar
    // empty.
    return 0;
}

} // namespace

// The order must match kStatNames and the stats array; OnUpdate also relies on index 1 being the
// fire rate.
std::array<float, ShopDisplay::kStats> ShopDisplay::StatsOf(const Weapon& weapon) {
    return {weapon.damage, FireRateOf(weapon), static_cast<float>(weapon.magazineSize),
            static_cast<float>(weapon.ammo)};
}

void ShopDisplay::OnUpdate() {
    const MainMenuNew* shop = menu.Get();
    const Prefs* profile = Prefs::Instance();
    if (!shop || !profile) return;
    const WeaponsInfo* catalogue = shop->weaponsInfo();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int number = static_cast<int>(i);
        if (auto* price = entries[i].price.Get()) price->SetActive(!profile->HasWeapon(number));
        if (auto* mark = entries[i].equipped.Get()) mark->SetActive(profile->SelectedWeapon() == number);
    }
    const Weapon* shown = shop->selectedWeapon();
    // The stats belong to a weapon on display; without one they are not shown.
    for (const Stat& stat : stats)
        if (const auto* value = stat.value.Get(); value && value->gameObject().Parent())
            value->gameObject().Parent()->SetActive(shown && catalogue);
    if (shown && catalogue) {
        // The best values are gathered anew each frame, per stat, so the four maxima may come from
        // four different weapons.
        std::array<float, kStats> best{};
        for (const Weapon* weapon : catalogue->weapons)
            if (weapon) {
                const auto values = StatsOf(*weapon);
                for (std::size_t s = 0; s < kStats; ++s)
                    best[s] = std::max(best[s], values[s]);
            }
        const auto values = StatsOf(*shown);
        for (std::size_t s = 0; s < kStats; ++s) {
            // A damage of 30 against a best of 40 fills 0.75 of the bar. The test for a best of 0
            // avoids a division by zero when no weapon has that stat.
            if (auto* bar = stats[s].bar.Get()) bar->fillAmount = best[s] > 0 ? values[s] / best[s] : 0;
            // Only the fire rate, index 1, is written with a decimal.
            if (auto* value = stats[s].value.Get()) value->text = Figure(values[s], s == 1);
        }
    }
    // The equip control says whether the weapon on display is the one the player carries.
    if (auto* caption = equipCaption.Get()) {
        const bool equipped = shown && catalogue && catalogue->IndexOf(shown) == profile->SelectedWeapon();
        const char* key = equipped ? EquippedText : EquipText;
        // The key is also passed as the fallback, so a missing translation still leaves a readable
        // caption.
        caption->text = Orsel::LocalizationManager::GetLocalizedValueOr(key, key);
    }
}
