/*
 * Builds a level's collision geometry from its grid, advances it through Box2D each frame, and
 * passes shots, noises and sensor contacts on to the characters. Load has to come first, because
 * the walls, the flow field and the cell lookups all read the stored map. Bodies carry a pointer
 * to their owning object, which is how ray hits and contacts are turned back into enemies, player
 * and triggers. Actors are held through references that can become empty, so each use checks them
 * first. Contacts gathered while physics runs are acted on only after the transforms have been
 * updated.
 */
#include "toolkit/LevelWorld.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "toolkit/Enemy.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/TriggerVolume.h"
#include "toolkit/Weapon.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Toolkit {
namespace {
constexpr float kPhysicsStep = 1.0f / 60.0f;
constexpr int kMaxSubsteps = 4;

// Reads back the pointer that CreateCircleBody and CreateBoxBody store in the body. It is a plain
// address, so a body must not outlive its owner.
Engine::GameObject* Owner(b2Body* body) {
    return reinterpret_cast<Engine::GameObject*>(body->GetUserData().pointer);
}
} // namespace

// Box2D reports sensor overlaps from inside its step, where the world may not be changed; the
// pairs wait here until the step is over.
class LevelWorld::ContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // Exactly one side must be a sensor: two solid bodies or two sensors give no entry. The
        // swap then makes `a` the sensor, whichever order Box2D reported.
        if (a->IsSensor() == b->IsSensor()) return;
        if (b->IsSensor()) std::swap(a, b);
        Engine::GameObject* sensor = Owner(a->GetBody());
        Engine::GameObject* other = Owner(b->GetBody());
        if (sensor && other) entered.push_back({sensor, other});
    }
    // Held as references rather than raw pointers, so an object destroyed before dispatch is found
    // empty instead of being dereferenced.
    std::vector<std::pair<Engine::Ref<Engine::GameObject>, Engine::Ref<Engine::GameObject>>> entered;
};

LevelWorld::LevelWorld()
    : physics_(std::make_unique<b2World>(b2Vec2(0, 0))), contacts_(std::make_unique<ContactListener>()) {
    physics_->SetContactListener(contacts_.get());
}

// contacts_ is declared after physics_ and so is destroyed before it; detaching the listener first
// keeps the world from holding a dangling pointer.
LevelWorld::~LevelWorld() {
    // Bodies go with the physics world; actors that outlive this component see their
    // reference to it empty and leave their bodies alone.
    physics_->SetContactListener(nullptr);
}

LevelWorld* LevelWorld::Find() {
    auto* world = Engine::World::Current();
    return world ? world->FindObjectOfType<LevelWorld>() : nullptr;
}

// BuildWalls reads level_, so the copy comes first. It only adds bodies and removes none, hence a
// single call per component. The field is computed here so that it has a target before the first
// frame.
void LevelWorld::Load(const LevelData& level) {
    level_ = level;
    BuildWalls();
    playerField_.Compute(level_.map, level_.playerStart);
}

void LevelWorld::BuildWalls() {
    const GridMap& map = level_.map;
    const float cs = map.CellSize();
    // One box per horizontal run of wall cells keeps the body count near the number of rows.
    for (int z = 0; z < map.Height(); ++z) {
        for (int x = 0; x < map.Width();) {
            if (!map.IsWall(x, z)) {
                ++x;
                continue;
            }
            // `end` is the last wall cell of the run, inclusive, so the box reaches to end + 1.
            // With cell size 2, the row wall, wall, floor, wall gives one box from x = 0 to 4 and
            // another from 6 to 8.
            int end = x;
            while (end + 1 < map.Width() && map.IsWall(end + 1, z))
                ++end;
            CreateBoxBody(gameObject(), {x * cs, z * cs}, {(end + 1) * cs, (z + 1) * cs}, false);
            x = end + 1;
        }
    }
    // Outside the grid is wall too.
    const float w = map.Width() * cs, h = map.Height() * cs;
    // These two strips run one cell past the grid on both sides, so they also close the corners
    // that the side strips leave open.
    CreateBoxBody(gameObject(), {-cs, -cs}, {w + cs, 0}, false);
    CreateBoxBody(gameObject(), {-cs, h}, {w + cs, h + cs}, false);
    CreateBoxBody(gameObject(), {-cs, 0}, {0, h}, false);
    CreateBoxBody(gameObject(), {w, 0}, {w + cs, h}, false);
}

b2Body* LevelWorld::CreateCircleBody(Engine::GameObject& owner, Engine::Vector2 position, float radius,
                                     bool dynamic) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(position.x, position.y);
    // Contacts must not spin the body; facing is kept in the transform, not in the physics.
    def.fixedRotation = true;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&owner);
    b2Body* body = physics_->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    // Without friction a character pushed at an angle into a wall slides along it instead of
    // sticking.
    fixture.friction = 0;
    body->CreateFixture(&fixture);
    return body;
}

b2Body* LevelWorld::CreateBoxBody(Engine::GameObject& owner, Engine::Vector2 min, Engine::Vector2 max,
                                  bool sensor) {
    b2BodyDef def;
    def.type = b2_staticBody;
    // Box2D wants a centre and half extents: min (2, 4) and max (6, 6) become centre (4, 5) and
    // half extents (2, 1). The 0.01 floor below keeps a flat rectangle from becoming a degenerate
    // polygon.
    def.position.Set((min.x + max.x) / 2, (min.y + max.y) / 2);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&owner);
    b2Body* body = physics_->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(std::max(0.01f, (max.x - min.x) / 2), std::max(0.01f, (max.y - min.y) / 2));
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = sensor;
    fixture.friction = 0;
    body->CreateFixture(&fixture);
    return body;
}

// Box2D forbids removing bodies during its step, so a call made then does nothing, as does one
// with null.
void LevelWorld::DestroyBody(b2Body* body) {
    if (body && !physics_->IsLocked()) physics_->DestroyBody(body);
}

void LevelWorld::SetPlayer(PlayerCharacter& player) { player_ = &player; }
void LevelWorld::AddEnemy(Enemy& enemy) { enemies_.emplace_back(&enemy); }
void LevelWorld::AddAlertTrigger(TriggerVolume& trigger, CellRect area) {
    alertTriggers_.emplace_back(&trigger, area);
}

// Area bounds are inclusive at both ends: x from 2 to 4 covers three cells.
bool LevelWorld::InAmbush(GridCell c) const {
    for (const auto& [trigger, area] : alertTriggers_)
        if (c.x >= area.min.x && c.x <= area.max.x && c.z >= area.min.z && c.z <= area.max.z) return true;
    return false;
}

void LevelWorld::PlayerFired() {
    const float cell = level_.map.CellSize();
    for (const auto& enemy : enemies_) {
        Enemy* e = enemy.Get();
        if (!e || e->IsDead()) continue;
        // Sound travels along the flow field, not through walls: 5 steps with cell size 2 are
        // heard as 10 units away. An enemy with no path to the player hears nothing.
        const int steps = playerField_.Distance(level_.map.CellAt(e->Position()));
        if (steps != FlowField::kUnreachable) e->Hear(static_cast<float>(steps) * cell);
    }
}

void LevelWorld::RaiseAlarm(const Enemy& caller, float loudness) {
    // Written as a negation so that NaN is refused along with zero and negative values; loudness
    // is a divisor below.
    if (!(loudness > 0)) return;
    for (const auto& enemy : enemies_) {
        Enemy* e = enemy.Get();
        if (!e || e == &caller || e->IsDead()) continue;
        // Loudness shortens the apparent distance: 12 units away at loudness 2 is heard like 6.
        // This is the straight line, unlike the path length used for the player's shot.
        e->Hear((e->Position() - caller.Position()).Length() / loudness);
    }
}

int LevelWorld::LiveEnemyCount() const {
    return static_cast<int>(std::count_if(enemies_.begin(), enemies_.end(),
                                          [](const Engine::Ref<Enemy>& e) { return e && !e->IsDead(); }));
}

RayHit LevelWorld::CastRay(Engine::Vector2 from, Engine::Vector2 direction, float range,
                           const Engine::GameObject* ignore) const {
    RayHit result;
    const float length = direction.Length();
    // The negated comparisons also catch NaN. A ray without length or direction would divide by
    // zero below, so it ends where it starts, with no hit.
    if (!(length > 0) || !(range > 0) || !std::isfinite(length) || !std::isfinite(range)) {
        result.point = from;
        return result;
    }
    const Engine::Vector2 unit = direction * (1 / length);
    const Engine::Vector2 to = from + unit * range;
    result.point = to;
    result.distance = range;

    struct Closest : b2RayCastCallback {
        const Engine::GameObject* ignore = nullptr;
        b2Fixture* fixture = nullptr;
        b2Vec2 point;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fr) override {
            // Returning -1 tells Box2D to go on as if this fixture were not there, so sensors and
            // the shooter's own body never block a ray.
            if (f->IsSensor() || Owner(f->GetBody()) == ignore) return -1;
            fixture = f;
            point = p;
            fraction = fr;
            // Returning the fraction clips the ray to this hit. Box2D reports fixtures in no
            // particular order, but after clipping only nearer ones can follow, so the last one
            // stored is the closest.
            return fr;
        }
    } closest;
    closest.ignore = ignore;
    physics_->RayCast(&closest, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
    if (!closest.fixture) return result;
    result.hit = true;
    result.point = {closest.point.x, closest.point.y};
    // The fraction is relative to the full ray: 0.25 of a range of 60 is 15 units.
    result.distance = closest.fraction * range;
    Engine::GameObject* owner = Owner(closest.fixture->GetBody());
    if (owner) {
        result.enemy = owner->GetComponent<Enemy>();
        result.player = owner->GetComponent<PlayerCharacter>();
    }
    // Whatever belongs to neither an enemy nor the player counts as wall; the grid's boxes are
    // owned by the level's own object.
    result.wall = !result.enemy && !result.player;
    return result;
}

void LevelWorld::RefreshPlayerField() {
    PlayerCharacter* player = player_.Get();
    if (!player) return;
    // Recomputing only on a change of cell spares a full pass over the map in most frames. A field
    // that is not yet valid is computed even from a wall cell.
    const GridCell cell = level_.map.CellAt(player->Position());
    // A player squeezed against a wall can report a wall cell; the field keeps its last target then.
    if (playerField_.Valid() && (cell == playerField_.Target() || !level_.map.IsFloor(cell))) return;
    playerField_.Compute(level_.map, cell);
}

void LevelWorld::DispatchTriggers() {
    // The list is taken out before any handler runs, so contacts added meanwhile go into a fresh
    // list and cannot upset this loop.
    auto entered = std::move(contacts_->entered);
    contacts_->entered.clear();
    for (auto& [sensor, other] : entered) {
        if (!sensor || !other) continue;
        auto* trigger = sensor->GetComponent<TriggerVolume>();
        if (!trigger) continue;
        trigger->NotifyEntered(*other);
        // `other` is tested again because a handler of the event may have destroyed it. Enemies
        // entering a trigger raise its event too, but only the player sets off the alert.
        if (other && other->GetComponent<PlayerCharacter>()) AlertEnemiesIn(*trigger);
    }
}

void LevelWorld::AlertEnemiesIn(const TriggerVolume& trigger) {
    // The search goes on after a match, so a trigger registered with several areas alerts them
    // all; one that was never registered alerts nobody.
    for (const auto& [alerting, area] : alertTriggers_) {
        if (alerting.Get() != &trigger) continue;
        for (const auto& enemy : enemies_) {
            Enemy* e = enemy.Get();
            if (!e) continue;
            const GridCell c = level_.map.CellAt(e->Position());
            if (c.x >= area.min.x && c.x <= area.max.x && c.z >= area.min.z && c.z <= area.max.z) e->Alert();
        }
    }
}

void LevelWorld::StepLevel(float deltaTime) {
    PlayerCharacter* player = player_.Get();
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) {
        // Paused: nothing moves, but the HUD still gets the weapon's counters.
        if (player)
            if (Weapon* weapon = player->CurrentWeapon()) weapon->PublishCounters(weaponHooks_);
        return;
    }
    if (player) player->Step(deltaTime);
    // The player's step only sets a velocity, so this normally sees the position synced after the
    // previous frame's physics. Enemies step afterwards and find the field up to date.
    RefreshPlayerField();
    for (const auto& enemy : enemies_)
        if (Enemy* e = enemy.Get()) e->Step(deltaTime);

    // Splits the frame into steps of about 1/60 s at most: 0.02 s gives 2 steps of 0.01 s. The
    // small subtraction keeps rounding from turning an exact 1/60 s into two steps. A frame of 0.1
    // s is cut to 4 steps of 1/60 s; the remaining 0.033 s is not simulated, although the
    // characters' own steps received the full time.
    const int substeps =
        std::clamp(static_cast<int>(std::ceil(deltaTime / kPhysicsStep - 1e-3f)), 1, kMaxSubsteps);
    const float step = std::min(deltaTime, kPhysicsStep * kMaxSubsteps) / substeps;
    for (int i = 0; i < substeps; ++i)
        physics_->Step(step, 6, 2);
    // Counts once per unpaused frame, however many substeps it took.
    ++stepCount_;

    // Read anew, since something in the steps above may have destroyed the player.
    if ((player = player_.Get())) player->SyncFromBody();
    for (const auto& enemy : enemies_)
        if (Enemy* e = enemy.Get()) e->SyncFromBody();
    DispatchTriggers();
}

void LevelWorld::OnUpdate() { StepLevel(Engine::Time::deltaTime()); }

} // namespace Toolkit
