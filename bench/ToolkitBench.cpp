// The shooter toolkit's share of a level frame, and the time to load a level from its file.
//
// Frame: a 40 × 40-cell arena with pillars, 30 enemies all chasing a player who sprints in a wide
// circle (faster than they walk, so they keep chasing and the flow field keeps changing cell).
// Everything the toolkit does per frame runs: input, player, flow field, 30 enemies with line of
// sight, Box2D, transforms, triggers. Peer:
//   the floor: a bare Box2D world with the same bodies and walls, stepped with the same kind of
//   velocities set, the collision work the toolkit cannot do without.
// Load: the largest shipped level read, parsed, checked and built into a fresh world, against
// reading and parsing the same file with nlohmann-json alone (the floor: the bytes must be read
// and parsed).
#include "bench/support/RatioReporter.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelBuilder.h"
#include "toolkit/LevelLoader.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using BenchSupport::kFrameSeconds;
constexpr int kSide = 40;
constexpr int kEnemies = 30;

Toolkit::LevelData Arena() {
    Toolkit::LevelData level;
    level.name = "arena";
    level.map = Toolkit::GridMap(kSide, kSide, 2);
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x == 0 || z == 0 || x == kSide - 1 || z == kSide - 1;
            const bool pillar = x % 6 == 3 && z % 6 == 3;
            if (edge || pillar) level.map.SetCell(x, z, Toolkit::CellKind::Wall, 1);
        }
    level.playerStart = {20, 8};
    const char* kinds[] = {"Grunt", "Soldier", "Hunter", "Brute"};
    for (int i = 0; i < kEnemies; ++i) {
        Toolkit::GridCell c{2 + (i * 7) % (kSide - 4), 2 + (i * 11) % (kSide - 4)};
        if (level.map.IsWall(c.x, c.z)) ++c.x;
        level.enemies.push_back({c, kinds[i % 4], 1, 0});
    }
    return level;
}

void BM_ToolkitFrame(benchmark::State& state) {
    Engine::Log::ClearSinks();
    Engine::Random::Seed(7);
    Engine::World world;
    const auto objects = Toolkit::LevelBuilder::Build(world, Arena());
    auto& player = *objects.player;
    player.SetInvulnerable(true);
    player.GetWalker().SetSprintActive(true);
    for (auto* e : objects.enemies) {
        e->Alert();
        e->stats.attackRange = 0; // they chase; none stops to attack
    }
    Engine::Input::SetKey("w", true);
    auto frame = [&] {
        player.GetInputReader().QueueLook(1.2f); // a circle of about 50 m across
        world.Step(kFrameSeconds);
    };
    for (int i = 0; i < 600; ++i)
        frame();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(player.Position());
    }
    int chasing = 0;
    for (auto* e : objects.enemies)
        chasing += e->GetState() == Toolkit::Enemy::State::Chasing ? 1 : 0;
    state.counters["chasing"] = chasing;
    Engine::Input::SetKey("w", false);
}

// The same bodies in a bare Box2D world: walls as one box per run of wall cells, 31 circles whose
// velocities are set every step, as the toolkit sets them.
void BM_BareBox2dStep(benchmark::State& state) {
    const auto level = Arena();
    b2World physics(b2Vec2(0, 0));
    const float cs = level.map.CellSize();
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide;) {
            if (!level.map.IsWall(x, z)) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < kSide && level.map.IsWall(end + 1, z))
                ++end;
            b2BodyDef def;
            def.position.Set((x + end + 1) * cs / 2, (z + 0.5f) * cs);
            b2PolygonShape box;
            box.SetAsBox((end + 1 - x) * cs / 2, cs / 2);
            physics.CreateBody(&def)->CreateFixture(&box, 0);
            x = end + 1;
        }
    std::vector<b2Body*> bodies;
    for (int i = 0; i <= kEnemies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        const auto c = i == 0 ? level.playerStart : level.enemies[static_cast<std::size_t>(i - 1)].cell;
        const auto p = level.map.CellCentre(c);
        def.position.Set(p.x, p.y);
        b2CircleShape circle;
        circle.m_radius = 0.4f;
        bodies.push_back(physics.CreateBody(&def));
        bodies.back()->CreateFixture(&circle, 1);
    }
    float t = 0;
    auto step = [&] {
        t += kFrameSeconds;
        const b2Vec2 player = bodies[0]->GetPosition();
        bodies[0]->SetLinearVelocity(b2Vec2(6.5f * std::cos(t), 6.5f * std::sin(t)));
        for (std::size_t i = 1; i < bodies.size(); ++i) {
            b2Vec2 d = player - bodies[i]->GetPosition();
            d.Normalize();
            bodies[i]->SetLinearVelocity(2.5f * d);
        }
        physics.Step(kFrameSeconds, 6, 2);
    };
    for (int i = 0; i < 600; ++i)
        step();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(bodies[0]->GetPosition());
    }
}

void BM_LevelLoadAndBuild(benchmark::State& state) {
    Engine::Log::ClearSinks();
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    for (auto _ : state) {
        Engine::World world;
        auto level = Toolkit::LevelLoader::LoadLevel(20);
        if (!level) {
            state.SkipWithError("level 20 did not load");
            return;
        }
        const auto objects = Toolkit::LevelBuilder::Build(world, *level);
        benchmark::DoNotOptimize(objects.world);
    }
}

void BM_LevelLoadOnly(benchmark::State& state) {
    Engine::Log::ClearSinks();
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    for (auto _ : state) {
        auto level = Toolkit::LevelLoader::LoadLevel(20);
        benchmark::DoNotOptimize(level);
    }
}

void BM_ReadAndParseJson(benchmark::State& state) {
    const std::string file = std::string(SHOOTER_CONTENT_DIR) + "/Levels/Level20.json";
    for (auto _ : state) {
        std::string text;
        Engine::ReadFile(file, text);
        auto json = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(json);
    }
}

BENCHMARK(BM_ToolkitFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2dStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelLoadAndBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelLoadOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndParseJson)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Cpu, [](const auto& reporter) {
        reporter.Ratio("BM_ToolkitFrame", "BM_BareBox2dStep", "the physics floor");
        reporter.Ratio("BM_LevelLoadAndBuild", "BM_ReadAndParseJson", "reading and parsing the file");
        reporter.Ratio("BM_LevelLoadOnly", "BM_ReadAndParseJson", "reading and parsing the file");
        if (const auto frame = reporter.Time("BM_ToolkitFrame"))
            std::printf(
                "toolkit frame with %d chasing enemies = %.3f %% of a 16.7 ms frame (target < 1 %%)\n",
                kEnemies, *frame * 1e-6 / kFrameSeconds * 100);
        if (const auto load = reporter.Time("BM_LevelLoadAndBuild"))
            std::printf("largest level loaded and built = %.3f ms (target < 5 ms)\n", *load * 1e-3);
    });
}
