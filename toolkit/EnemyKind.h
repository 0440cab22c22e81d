#pragma once
// The kinds of enemy a level can place, and what each is like at strength 1. A level's enemy
// entry names a kind and a strength; strength scales hit points and damage.
#include <string>
#include <string_view>
#include <vector>

namespace Toolkit {

// How a kind fights once it has found the player.
enum class EnemyTactic {
    Stand,    // stops where it can shoot and fires
    Strafe,   // fires while side-stepping, changing side now and then or at a wall
    Charge,   // walks straight in and keeps pressing at close range
    Weave,    // runs in like a charger, weaving across its line while it can see the player
    KeepAway, // fires from afar and backs off when the player comes close
};

struct EnemyStats {
    float hitPoints = 100;
    float damage = 5;       // per hit on the player
    float speed = 2.5f;     // world units per second
    float sightRange = 14;  // world units
    float attackRange = 10; // world units; also needs a clear line of sight
    float attackRate = 1;   // attacks per second
    float accuracy = 0.5f;  // chance that an attack hits up close; it falls off toward the attack range
    float radius = 0.4f;    // of its body
    EnemyTactic tactic = EnemyTactic::Stand;
    float height = 1.8f; // of its figure, for whoever draws it
    float keepAway = 0;  // KeepAway: backs off while the player is nearer than this
    float hearing = 14;  // a shot fired this near (along the paths) wakes it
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
