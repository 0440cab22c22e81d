/*
 * Answers name lists, existence checks and scaled stats from one built-in table, so a row added
 * there reaches all three.
 */
#include "toolkit/EnemyKind.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Toolkit {
namespace {
// hit points, damage, speed, sight, attack range, attacks per second, accuracy, radius, tactic,
// height, keep-away distance, hearing
const std::vector<std::pair<std::string, EnemyStats>>& Table() {
    using T = EnemyTactic;
    // Values fill EnemyStats by position, so a change to that struct's field order must be matched
    // in every row.
    static const std::vector<std::pair<std::string, EnemyStats>> table = {
        {"Grunt", {60, 4, 2.2f, 14, 9, 0.8f, 0.45f, 0.4f, T::Stand, 1.75f, 0, 12}},
        {"Soldier", {100, 5, 2.6f, 16, 11, 0.9f, 0.45f, 0.4f, T::Strafe, 1.8f, 0, 14}},
        {"Hunter", {70, 5, 4.2f, 18, 1.8f, 1.2f, 0.8f, 0.35f, T::Weave, 1.7f, 0, 18}},
        {"Brute", {220, 10, 1.8f, 12, 2.2f, 0.8f, 0.85f, 0.5f, T::Charge, 2.15f, 0, 10}},
        {"Sniper", {80, 10, 1.5f, 26, 24, 0.35f, 0.55f, 0.4f, T::KeepAway, 1.85f, 9, 16}},
    };
    return table;
}
} // namespace

const std::vector<std::string>& EnemyKind::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, stats] : Table())
            n.push_back(name);
        return n;
    }();
    return names;
}

bool EnemyKind::Exists(std::string_view kind) {
    return std::any_of(Table().begin(), Table().end(),
                       [&](const auto& entry) { return entry.first == kind; });
}

EnemyStats EnemyKind::Stats(std::string_view kind, float strength) {
    // A copy, so the scaling below never alters the shared table; the first row stays when no name
    // matches exactly, case included.
    EnemyStats stats = Table().front().second;
    for (const auto& [name, s] : Table())
        if (name == kind) stats = s;
    // The negated test also catches NaN, so zero, negative and non-finite strengths all count as
    // 1.
    if (!(strength > 0) || !std::isfinite(strength)) strength = 1;
    // A Brute at strength 1.5 gets 330 hit points and 15 damage, while its speed stays 1.8.
    stats.hitPoints *= strength;
    stats.damage *= strength;
    return stats;
}

} // namespace Toolkit
