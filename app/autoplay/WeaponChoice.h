#pragma once
// Which weapons of the catalogue the bot prefers: the damage that one level's rounds can deal
// (damage per hit times every round the weapon starts with), as a player would judge the shop's
// list. A weapon with fewer rounds but a bigger hit is no better for a bot that misses now and then.
#include <string>
#include <vector>

class WeaponChoice {
public:
    static WeaponChoice Load();

    // The catalogue index of the weapon shown under that name; -1 when none.
    int IndexOfName(const std::string& weaponName) const;
    // The weapons that beat the one at `index` (every weapon when -1), best first.
    std::vector<int> BetterThan(int index) const;
    double Score(int index) const;
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        double score = -1;
    };
    std::vector<Entry> entries_;
};
