/*
 * Turns a LevelData into live objects in one pass from top to bottom: the level world and its map,
 * the player with the weapons, the enemies, the triggers and the ledges. Later steps lean on
 * earlier ones, as positions come from the loaded map and bodies, colliders and sensors attach to
 * the level world. The cells are used as they come, without checks of their own; LevelLoader
 * checks them when it reads a file. The caller gets raw pointers to the created components, in the
 * order of the level's lists.
 */
#include "toolkit/LevelBuilder.h"

#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/TriggerVolume.h"
#include "toolkit/Weapon.h"
#include "toolkit/WeaponStats.h"

namespace Toolkit {
namespace {
// Both corner cells belong to the rectangle, hence the + 1 on the far side: with a cell size of 2,
// cells 3 to 4 span 6 to 10. The y of the results holds the world's z.
void RectToWorld(const GridMap& map, const CellRect& rect, Engine::Vector2& min, Engine::Vector2& max) {
    const float cs = map.CellSize();
    min = {rect.min.x * cs, rect.min.z * cs};
    max = {(rect.max.x + 1) * cs, (rect.max.z + 1) * cs};
}
} // namespace

LevelObjects LevelBuilder::Build(Engine::World& world, const LevelData& level) {
    LevelObjects out;
    auto& levelObject = world.CreateObject("Level");
    out.world = &levelObject.AddComponent<LevelWorld>();
    // Has to come before Map(), from which the cell centres and rectangles below are worked out.
    out.world->Load(level);
    const GridMap& map = out.world->Map();

    // The player and the enemies are scene roots or children of an object at the origin, so their
    // local positions are world positions.
    auto& playerObject = world.CreateObject("Player");
    auto& player = playerObject.AddComponent<PlayerCharacter>();
    const Engine::Vector2 start = map.CellCentre(level.playerStart);
    playerObject.transform.localPosition = {start.x, 0, start.y};
    player.SetYaw(level.playerHeading);
    player.SetHitPoints(player.maxHitPoints);
    player.Attach(*out.world,
                  out.world->CreateCircleBody(playerObject, start, player.GetWalker().radius, true));
    out.world->SetPlayer(player);
    const auto& weaponTable = WeaponStats::All();
    for (std::size_t i = 0; i < weaponTable.size(); ++i) {
        auto& weaponObject = world.CreateObject(weaponTable[i].name, &playerObject);
        weaponObject.AddComponent<Engine::Animator>();
        weaponTable[i].ApplyTo(weaponObject.AddComponent<Weapon>(), static_cast<int>(i));
        player.weaponObjects.emplace_back(&weaponObject);
    }
    // Equipping waits until the loop has filled weaponObjects, whose order is that of the weapon
    // table, so 0 is the table's first weapon.
    player.Equip(0);
    out.player = &player;

    auto& enemies = world.CreateObject("Enemies");
    for (std::size_t i = 0; i < level.enemies.size(); ++i) {
        const EnemySpawn& spawn = level.enemies[i];
        // Counted from 1, like the enemies in the loader's messages, so "enemy 3" in the log is
        // the object "Enemy3".
        auto& object = world.CreateObject("Enemy" + std::to_string(i + 1), &enemies);
        object.tag = "Enemy";
        auto& enemy = object.AddComponent<Enemy>();
        enemy.kind = spawn.kind;
        // Set before the body is created below, which takes its radius from these stats.
        enemy.stats = EnemyKind::Stats(spawn.kind, spawn.strength);
        const Engine::Vector2 p = map.CellCentre(spawn.cell);
        object.transform.localPosition = {p.x, 0, p.y};
        object.transform.localEulerAngles.y = spawn.heading;
        enemy.patrol = spawn.patrol;
        enemy.Attach(*out.world, out.world->CreateCircleBody(object, p, enemy.stats.radius, true));
        out.world->AddEnemy(enemy);
        out.enemies.push_back(&enemy);
    }

    auto& triggers = world.CreateObject("Triggers");
    for (const TriggerSpawn& spawn : level.triggers) {
        auto& object = world.CreateObject(spawn.name, &triggers);
        auto& trigger = object.AddComponent<TriggerVolume>();
        Engine::Vector2 min, max;
        RectToWorld(map, spawn.area, min, max);
        trigger.Attach(*out.world, min, max);
        if (spawn.alert) out.world->AddAlertTrigger(trigger, spawn.area);
        out.triggers.push_back(&trigger);
    }
    // Enemies placed in an ambush wait there for its trigger; hunters know where the player is.
    for (std::size_t i = 0; i < out.enemies.size(); ++i) {
        // Needs a pass of its own, because the alert triggers are registered with the world after
        // the enemies are made. The index i fits both lists, since the enemy loop adds one entry
        // per spawn.
        out.enemies[i]->held = out.world->InAmbush(level.enemies[i].cell);
        if (level.enemies[i].hunting) out.enemies[i]->Alert();
    }

    auto& ledges = world.CreateObject("Ledges");
    for (std::size_t i = 0; i < level.ledges.size(); ++i) {
        const LedgeSpawn& spawn = level.ledges[i];
        auto& object = world.CreateObject("Ledge" + std::to_string(i + 1), &ledges);
        auto& trigger = object.AddComponent<TriggerVolume>();
        Engine::Vector2 min, max;
        RectToWorld(map, spawn.trigger, min, max);
        trigger.Attach(*out.world, min, max);
        auto& barrierObject = world.CreateObject("Barrier", &object);
        auto& barrier = barrierObject.AddComponent<BoxCollider>();
        // Switched off before it is attached, so the barrier starts out disarmed.
        barrier.SetEnabled(false);
        RectToWorld(map, spawn.barrier, min, max);
        barrier.Attach(*out.world, min, max);
        // Sensor and barrier are returned as a pair, so that code handling the sensor's event can
        // find the barrier that belongs to it.
        out.ledges.push_back({&trigger, &barrier});
    }
    return out;
}

} // namespace Toolkit
