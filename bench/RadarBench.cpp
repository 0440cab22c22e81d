// The radar's share of a level frame: 30 tracked enemies around a walking, turning player, the map
// turning with the player (the costlier mode: every marker is also kept upright). Peers:
//   - the same scene without the radar (player, enemies, HUD), so the ratio is what the radar adds;
//   - the floor: the same placements worked out on a plain array of 30 positions, the arithmetic
//     the radar cannot avoid.
// "frame_share_pct" is the part of a 16.7 ms frame one frame takes; "allocs_per_frame" counts heap
// allocations per frame. The radar itself allocates nothing per frame; a marker that appears or
// disappears goes through the engine's activation, which allocates its snapshot lists.
#include "bench/support/RatioReporter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/minimap/MapCanvasController.h"
#include "game/minimap/MapMarker.h"
#include "game/scenes/LevelControls.h"
#include "game/scenes/UiBuilder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
} // namespace

// Counting replacements of the global allocation functions; GCC takes the free() in them for a
// mismatch with the new-expressions it inlines them into.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using BenchSupport::kFrameSeconds;
constexpr int kEnemies = 30;

Engine::Vector3 EnemyPosition(int i) {
    // A spiral from next to the player out to beyond the fading distance: some markers inside the
    // range, some pinned and faded, some hidden.
    const float angle = static_cast<float>(i) * 0.7f;
    const float distance = 2.0f + static_cast<float>(i) * 3.0f;
    return {std::sin(angle) * distance, 0, std::cos(angle) * distance};
}

struct LevelStandIn {
    Engine::GameObject* player = nullptr;
};

void Build(Engine::World& world, LevelStandIn& level, bool withRadar) {
    world.RegisterScene(2, "Level1", [&level, withRadar](Engine::World& w) {
        auto& hud = UiBuilder::Panel(w, "HUD", nullptr, {}, {1280, 720});
        level.player = &w.CreateObject("Player");
        if (withRadar) BuildRadar(w, hud, level.player).rotateMap = true;
        for (int i = 0; i < kEnemies; ++i) {
            auto& enemy = w.CreateObject("Enemy");
            enemy.transform.localPosition = EnemyPosition(i);
            if (withRadar) AddRadarMarker(enemy);
        }
    });
    world.LoadSceneNow(2);
}

void MovePlayer(Engine::GameObject& player, long long frame) {
    const float t = static_cast<float>(frame % 600) / 600.0f * 6.2831853f;
    player.transform.localPosition = {std::sin(t) * 8, 0, std::cos(t) * 5};
    player.transform.localEulerAngles.y = static_cast<float>(frame % 360);
}

void MeasureLevel(benchmark::State& state, bool withRadar) {
    Engine::Log::ClearSinks();
    Engine::World world;
    LevelStandIn level;
    Build(world, level, withRadar);
    for (int i = 0; i < 10; ++i) // start steps, marker images
        world.Step(static_cast<float>(kFrameSeconds));
    long long frame = 0, counted = 0;
    const long long before = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        MovePlayer(*level.player, frame++);
        world.Step(static_cast<float>(kFrameSeconds));
        ++counted;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const long long allocated = allocations.load() - before;
    state.counters["frame_share_pct"] =
        counted ? spent.count() / static_cast<double>(counted) / kFrameSeconds * 100 : 0;
    state.counters["allocs_per_frame"] =
        counted ? static_cast<double>(allocated) / static_cast<double>(counted) : 0;
}

void BM_LevelFrameWithoutRadar(benchmark::State& state) { MeasureLevel(state, false); }
void BM_LevelFrameWithRadar(benchmark::State& state) { MeasureLevel(state, true); }

// The placements alone: distance, range tests, fade and the position on the map for 30 points.
void BM_RadarFloor(benchmark::State& state) {
    struct Placed {
        float x, y, opacity;
        bool visible;
    };
    Engine::Vector3 positions[kEnemies];
    Placed placed[kEnemies];
    for (int i = 0; i < kEnemies; ++i)
        positions[i] = EnemyPosition(i);
    const float range = 20, maxRange = 80, radius = 80 - 5, minimal = 0.35f;
    long long frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame % 600) / 600.0f * 6.2831853f;
        const float px = std::sin(t) * 8, pz = std::cos(t) * 5;
        ++frame;
        for (int i = 0; i < kEnemies; ++i) {
            const float dx = positions[i].x - px, dz = positions[i].z - pz;
            const float d = std::hypot(dx, dz);
            Placed& p = placed[i];
            p.visible = d <= maxRange;
            if (!p.visible) continue;
            const float reach = d > range ? 1.0f : d / range;
            p.opacity = d > range ? std::max(1 - (d - range) / (maxRange - range), minimal) : 1.0f;
            const float scale = d > 0 ? reach * radius / d : 0;
            p.x = dx * scale;
            p.y = dz * scale;
        }
        benchmark::DoNotOptimize(placed);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_LevelFrameWithoutRadar);
BENCHMARK(BM_LevelFrameWithRadar);
BENCHMARK(BM_RadarFloor);

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        const auto with = reporter.Time("BM_LevelFrameWithRadar");
        const auto without = reporter.Time("BM_LevelFrameWithoutRadar");
        const auto floor = reporter.Time("BM_RadarFloor");
        if (!with || !without || !floor || *floor <= 0) return;
        std::printf("radar per frame = %.0f ns; floor = %.0f ns; ratio radar / floor = %.1f\n",
                    *with - *without, *floor, (*with - *without) / *floor);
    });
}
