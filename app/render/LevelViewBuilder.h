#pragma once
// Fills the engine's first-person view from the running level of the shooter toolkit: the grid,
// the player's eye, the enemies as billboards, the weapon in hand. It keeps a little state across
// frames to show what happened (a shot's kick and flash, an enemy's hit flash, the hit marker, the
// red of being hit and the mark toward where it came from, the narrower view while zoom is held).
#include "engine/core/Object.h"
#include "engine/render/FirstPersonView.h"

#include <map>
#include <optional>
#include <string>

namespace Toolkit {
class Enemy;
class LevelWorld;
} // namespace Toolkit

class LevelViewBuilder {
public:
    // False when no level runs (the view is left as it is).
    bool Build(float deltaTime, Engine::FirstPersonView& view);

private:
    void Reset(const Toolkit::LevelWorld& level, Engine::FirstPersonView& view);
    // Frame 0 standing, 1 and 2 falling, 3 lying dead.
    const Engine::Bitmap* EnemyPicture(const Toolkit::Enemy& enemy, int frame);
    const Engine::Bitmap* HandPicture(int weaponNumber);

    const Toolkit::LevelWorld* level_ = nullptr;
    struct EnemyLook {
        float hitPoints = 0;
        float flash = 0;
        // Its pictures standing, falling and dead, looked up once: the lookup builds a path.
        const Engine::Bitmap* pictures[4] = {};
        bool pictured[4] = {};
    };
    std::map<const Toolkit::Enemy*, EnemyLook> enemies_;
    std::map<std::string, const Engine::Bitmap*> pictures_;
    float playerHitPoints_ = 0;
    float hurt_ = 0;
    int shotsFired_ = 0;
    int weaponNumber_ = -1;
    const Engine::Bitmap* handPicture_ = nullptr;
    std::optional<int> handPictureFor_; // the weapon number that handPicture_ shows
    float recoil_ = 0;
    float lowered_ = 1;
    float bob_ = 0;
    float zoom_ = 0; // 0..1: how far the view has narrowed
    int hits_ = 0;
    int liveEnemies_ = -1;
    float hitMarker_ = 0;
    bool hitMarkerKill_ = false;
    int hitsTaken_ = 0;
    float damageMark_ = 0;
    float damageDirection_ = 0;
    Engine::Vector2 lastPosition_;
};
