#include "app/autoplay/LevelPilot.h"

#include "engine/core/World.h"
#include "engine/math/Angle.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/Weapon.h"

#include <algorithm>
#include <cmath>

namespace {

// How fast a thumb turns the view, degrees per second.
constexpr float kTurnSpeed = 540;
// Close enough to stop walking and shoot, in world units.
constexpr float kStandDistance = 7;
// The body of an enemy as a target, in world units either side of its centre.
constexpr float kTargetHalfWidth = 0.3f;
// Walking straight on only when the path's next cell lies within this angle.
constexpr float kWalkAngle = 50;
// No progress in this long while walking means the body is stuck on a corner.
constexpr double kStuckSeconds = 0.75;

} // namespace

void LevelPilot::Release() {
    for (const char* key : {kFire, kForward, kLeft, kRight, kReload})
        LevelDriver::Key(key, false);
    firing_ = walking_ = false;
}

void LevelPilot::Hold(const char* key, bool down) { LevelDriver::Key(key, down); }

void LevelPilot::CountShots(const Toolkit::PlayerCharacter& player) {
    int shots = 0, hits = 0;
    for (std::size_t i = 0; i < player.weaponObjects.size(); ++i)
        if (const auto* weapon = player.WeaponAt(static_cast<int>(i))) {
            shots += weapon->ShotsFired();
            hits += weapon->Hits();
        }
    if (baseShots_ < 0) baseShots_ = shots, baseHits_ = hits;
    shots_ = shots - baseShots_;
    hits_ = hits - baseHits_;
}

Toolkit::Enemy* LevelPilot::NearestEnemy(const Toolkit::LevelWorld& level, Engine::Vector2 from) const {
    const Toolkit::FlowField& field = level.PlayerField();
    const Toolkit::GridMap& map = level.Map();
    Toolkit::Enemy* best = nullptr;
    int bestSteps = 0;
    float bestDistance = 0;
    for (const auto& ref : level.Enemies()) {
        Toolkit::Enemy* enemy = ref.Get();
        if (!enemy || enemy->IsDead()) continue;
        int steps = field.Distance(map.CellAt(enemy->Position()));
        if (steps == Toolkit::FlowField::kUnreachable) steps = 1 << 20; // still shot at when seen
        const float distance = (enemy->Position() - from).Length();
        if (!best || steps < bestSteps || (steps == bestSteps && distance < bestDistance)) {
            best = enemy;
            bestSteps = steps;
            bestDistance = distance;
        }
    }
    return best;
}

void LevelPilot::Step(Engine::World& world, LevelDriver& driver, const PlayerState& state) {
    auto* player = driver.Player();
    if (!level_) level_ = Toolkit::LevelWorld::Find();
    auto* level = level_.Get();
    if (!player || !level) return;
    CountShots(*player);

    const Engine::Vector2 position = player->Position();
    Toolkit::Enemy* target = NearestEnemy(*level, position);
    if (!target) {
        Release();
        return;
    }
    const float maxTurn = kTurnSpeed * world.unscaledDeltaTime();
    const Engine::Vector2 aimPoint = target->Position();
    const float distance = (aimPoint - position).Length();
    const Toolkit::Weapon* weapon = player->CurrentWeapon();
    const float range = weapon ? weapon->range : 0;
    const bool inSight = distance <= range && level->Map().HasLineOfSight(position, aimPoint);

    // Where to look and whether to walk: at the enemy once in sight, else along the path to it.
    Engine::Vector2 lookAt = aimPoint;
    bool walk = !inSight || distance > kStandDistance;
    if (!inSight) {
        const Toolkit::GridMap& map = level->Map();
        const Toolkit::FlowField& field = level->PlayerField();
        // The path runs from the enemy to the player: its cell next to the player's is the next
        // step. Followed cell by cell, so that a frame of the bot allocates nothing.
        Toolkit::GridCell cell = map.CellAt(aimPoint);
        if (const int steps = field.Distance(cell); steps >= 1) {
            for (int s = steps; s > 1; --s)
                cell = field.Next(cell);
            lookAt = map.CellCentre(cell);
        }
    }
    const float error = Engine::Wrap180(Engine::HeadingOf(lookAt - position) - player->Yaw());
    const float turn = std::clamp(error, -maxTurn, maxTurn);
    if (turn != 0) driver.Turn(turn);
    const float errorAfter = std::abs(error - turn);

    // Fire while the aim, after this frame's turn, lies on the target's body.
    const float tolerance =
        std::atan2(kTargetHalfWidth, std::max(distance, 0.1f)) * Engine::kRadiansToDegrees;
    const bool fire = inSight && errorAfter <= tolerance && state.loaded > 0;
    Hold(kFire, fire);
    firing_ = fire;

    // An empty magazine with reserve left: reload (one press).
    const bool reload = state.loaded == 0 && state.reserve > 0 && !reloadHeld_;
    Hold(kReload, reload);
    reloadHeld_ = reload;

    walk = walk && errorAfter <= kWalkAngle;
    Hold(kForward, walk);
    UpdateStuck(world, position, walk);
    walking_ = walk;
}

void LevelPilot::UpdateStuck(Engine::World& world, Engine::Vector2 position, bool walking) {
    const double now = world.gameTime();
    if (!walking || (position - progressAt_).Length() > 0.2f) {
        progressAt_ = position;
        progressTime_ = now;
    }
    // Stuck on a corner: side-step for a moment, alternating sides.
    if (walking && now - progressTime_ > kStuckSeconds) {
        sideStepUntil_ = now + 0.4;
        sideStepLeft_ = !sideStepLeft_;
        progressTime_ = now;
    }
    const bool sideStep = now < sideStepUntil_;
    Hold(kLeft, sideStep && sideStepLeft_);
    Hold(kRight, sideStep && !sideStepLeft_);
}
