/*
 * Scores the weapon catalogue once, then answers lookups and rankings by index; Load adds one
 * entry per catalogue slot, so positions in both lists agree.
 */
#include "app/autoplay/WeaponChoice.h"

#include "game/WeaponsInfo.h"

#include <algorithm>

WeaponChoice WeaponChoice::Load() {
    WeaponChoice choice;
    if (auto* catalogue = WeaponsInfo::Load())
        for (auto* weapon : catalogue->weapons) {
            Entry entry;
            // A null slot keeps its score of -1, which IndexOfName and BetterThan pass over.
            if (weapon) {
                entry.name = weapon->weaponName;
                // Damage 20, ammo 90 and magazineSize 30 give 20 * 120 = 2400.
                entry.score = static_cast<double>(weapon->damage) * (weapon->ammo + weapon->magazineSize);
            }
            choice.entries_.push_back(entry);
        }
    return choice;
}

int WeaponChoice::IndexOfName(const std::string& weaponName) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].score >= 0 && entries_[i].name == weaponName) return static_cast<int>(i);
    return -1;
}

double WeaponChoice::Score(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
    return entries_[static_cast<std::size_t>(index)].score;
}

std::vector<int> WeaponChoice::BetterThan(int index) const {
    // An index out of range gives -1, so every score from 0 up beats it.
    const double floor = Score(index);
    std::vector<int> better;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].score > floor) better.push_back(static_cast<int>(i));
    // Equal scores stay in catalogue order.
    std::stable_sort(better.begin(), better.end(), [this](int a, int b) { return Score(a) > Score(b); });
    return better;
}
