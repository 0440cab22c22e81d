#pragma once
// The running level: its grid map, its physics (Box2D, top-down, no gravity: walls are static
// boxes, characters circles, triggers sensors), the flow field toward the player that every enemy
// follows, and the frame step that drives them in a fixed order, so a level plays the same way
// for the same seed and input:
//   player (input, turn, walk, weapon) -> flow field if the player changed cell -> enemies in
//   spawn order -> physics step -> transforms from the bodies -> trigger events.
// While the time scale is 0 nothing moves, but the current weapon still publishes its counters.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "toolkit/FlowField.h"
#include "toolkit/LevelData.h"
#include "toolkit/WeaponHooks.h"

#include <memory>
#include <vector>

class b2Body;
class b2World;

namespace Toolkit {

class Enemy;
class PlayerCharacter;
class TriggerVolume;

// What a ray met first.
struct RayHit {
    bool hit = false;      // false: nothing within range
    Engine::Vector2 point; // where the ray stopped (the range's end when nothing was hit)
    float distance = 0;
    Enemy* enemy = nullptr; // an enemy's body
    PlayerCharacter* player = nullptr;
    bool wall = false; // a wall or a solid box
};

class LevelWorld : public Engine::Component {
public:
    LevelWorld();
    ~LevelWorld() override;

    // The level world of the running scene, nullptr when there is none.
    static LevelWorld* Find();

    // Takes the level's map and builds the walls. Called once, by the level builder.
    void Load(const LevelData& level);
    const LevelData& Level() const { return level_; }
    const GridMap& Map() const { return level_.map; }

    PlayerCharacter* Player() const { return player_.Get(); }
    // Where this level's weapons reach the game (filled by whoever builds the level).
    WeaponHooks& weaponHooks() { return weaponHooks_; }
    const WeaponHooks& weaponHooks() const { return weaponHooks_; }
    const std::vector<Engine::Ref<Enemy>>& Enemies() const { return enemies_; }
    int LiveEnemyCount() const;
    // The shared field toward the player's cell.
    const FlowField& PlayerField() const { return playerField_; }

    // The first body or wall along a ray from `from` in `direction` (need not be unit) within
    // `range`; bodies of `ignore`'s object and dead enemies are passed through.
    RayHit CastRay(Engine::Vector2 from, Engine::Vector2 direction, float range,
                   const Engine::GameObject* ignore = nullptr) const;

    // Registration, by the level builder and the actors.
    b2World& Physics() { return *physics_; }
    b2Body* CreateCircleBody(Engine::GameObject& owner, Engine::Vector2 position, float radius, bool dynamic);
    b2Body* CreateBoxBody(Engine::GameObject& owner, Engine::Vector2 min, Engine::Vector2 max, bool sensor);
    void DestroyBody(b2Body* body);
    void SetPlayer(PlayerCharacter& player);
    void AddEnemy(Enemy& enemy);
    // The player entering this trigger wakes the enemies standing in `area`.
    void AddAlertTrigger(TriggerVolume& trigger, CellRect area);
    // Whether a cell lies in an alerting trigger's area (its enemies wait there, held).
    bool InAmbush(GridCell cell) const;

    // Noises that wake idle enemies within their hearing: the player's shot (heard along the
    // paths from the player) and an enemy that found the player or fired (heard around it, as
    // far as `loudness` times the hearer's hearing).
    void PlayerFired();
    void RaiseAlarm(const Enemy& caller, float loudness = 1);

    // One frame of the level; OnUpdate runs it with the frame time.
    void StepLevel(float deltaTime);
    void OnUpdate() override;

    // Physics steps taken so far (tests, benchmarks).
    long long StepCount() const { return stepCount_; }

private:
    class ContactListener;
    void RefreshPlayerField();
    void DispatchTriggers();
    void AlertEnemiesIn(const TriggerVolume& trigger);
    void BuildWalls();

    LevelData level_;
    std::unique_ptr<b2World> physics_;
    std::unique_ptr<ContactListener> contacts_;
    Engine::Ref<PlayerCharacter> player_;
    WeaponHooks weaponHooks_;
    std::vector<Engine::Ref<Enemy>> enemies_;
    FlowField playerField_;
    std::vector<std::pair<Engine::Ref<TriggerVolume>, CellRect>> alertTriggers_;
    long long stepCount_ = 0;
};

} // namespace Toolkit
