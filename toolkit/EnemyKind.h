#pragma once
// The kinds of enemy a level can place, and what each is like at strength 1. A level's enemy
// entry names a kind and a strength; strength scales hit points and damage.
#include <string>
#include <string_view>
#include <vector>

namespace Toolkit {

struct EnemyStats {
    float hitPoints = 100;
    float damage = 5;       // per hit on the player
    float speed = 2.5f;     // world units per second
    float sightRange = 14;  // world units
    float attackRange = 10; // world units; also needs a clear line of sight
    float attackRate = 1;   // attacks per second
    float accuracy = 0.5f;  // chance that an attack hits up close; it falls off toward the attack range
    float radius = 0.4f;    // of its body
};

class EnemyKind {
public:
    // Names of the kinds, in the order a designer meets them.
    static const std::vector<std::string>& Names();
    static bool Exists(std::string_view kind);
    // The stats of a kind scaled by a strength; an unknown kind gives the first kind's stats.
    static EnemyStats Stats(std::string_view kind, float strength = 1);
};

} // namespace Toolkit
