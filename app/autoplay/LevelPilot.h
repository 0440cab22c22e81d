#pragma once
// The bot's play inside a level, one frame at a time: pick the nearest living enemy by the
// toolkit's paths, walk the path toward it, turn toward it once it is in sight, fire while the
// aim is on it and reload when the magazine is empty. It drives the keyboard and the look input
// that a player drives, never the bodies themselves.
#include "app/automation/LevelDriver.h"
#include "engine/core/Object.h"

namespace Engine {
class World;
}
namespace Toolkit {
class Enemy;
class LevelWorld;
class PlayerCharacter;
} // namespace Toolkit

class LevelPilot {
public:
    void Step(Engine::World& world, LevelDriver& driver, const PlayerState& state);
    // Lifts every finger (the level ended or the bot leaves it).
    void Release();

    // Shots fired and enemy hits since the pilot took over.
    int Shots() const { return shots_; }
    int Hits() const { return hits_; }

private:
    static constexpr const char* kFire = "space";
    static constexpr const char* kForward = "w";
    static constexpr const char* kLeft = "a";
    static constexpr const char* kRight = "d";
    static constexpr const char* kReload = "r";

    static void Hold(const char* key, bool down);
    void CountShots(const Toolkit::PlayerCharacter& player);
    Toolkit::Enemy* NearestEnemy(const Toolkit::LevelWorld& level, Engine::Vector2 from) const;
    void UpdateStuck(Engine::World& world, Engine::Vector2 position, bool walking);

    Engine::Ref<Toolkit::LevelWorld> level_;
    bool firing_ = false;
    bool walking_ = false;
    bool reloadHeld_ = false;
    int baseShots_ = -1, baseHits_ = 0;
    int shots_ = 0;
    int hits_ = 0;
    Engine::Vector2 progressAt_;
    double progressTime_ = 0;
    double sideStepUntil_ = 0;
    bool sideStepLeft_ = false;
};
