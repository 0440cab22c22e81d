// One software-drawn frame of a level with 30 enemies in it, on one core, at 1280 x 720 and 1920 x
// 1080: the floor and ceiling, the ray-cast walls, the billboards, the weapon in hand and the HUD,
// filled from the game's running level scene as the game draws it. Beside it, in the same run:
// - the floor: a `memset` of the frame, the least any frame costs (aim: the level frame within 15
//   times it);
// - the peer: a plain scalar textured ray cast of the same map written here, one column at a time
//   (a grid walk per column, then ceiling, wall picture and floor written down the column, no
//   shading, no billboards, weapon or HUD); aim: the whole level frame no slower than it;
// - the level frame with its columns split over 2, 4 and 8 threads (the calling thread and the
//   renderer's helpers; `usable_cpus` in the context says how many CPUs they had), drawn back to
//   back and 10 ms apart, against the frame on one thread drawn alike ("cpu_ms_per_frame" is the
//   process's CPU time a frame, helpers' spinning included).
// "allocs_per_iter" and "bytes_per_iter" count the frame's heap allocations (aim: none).
#include "app/render/FrameRenderer.h"
#include "bench/support/AllocationMeter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"
#include "game/scenes/LevelScenes.h"
#include "toolkit/LevelLoader.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// A 24 x 24 hall with pillars, its walls in all four pictures, and 30 enemies spread over it in
// front of the player, so most of them stand in view, some behind pillars.
std::string HallWithThirtyEnemies() {
    std::string rows;
    for (int z = 0; z < 24; ++z) {
        std::string row;
        for (int x = 0; x < 24; ++x) {
            const bool edge = x == 0 || z == 0 || x == 23 || z == 23;
            const bool pillar = x % 6 == 3 && z % 6 == 3;
            row += edge ? static_cast<char>('1' + (x + z) % 4) : pillar ? '3' : '.';
        }
        rows += (z ? ",\"" : "\"") + row + "\"";
    }
    std::string enemies;
    for (int i = 0; i < 30; ++i) {
        const int x = 2 + (i % 10) * 2, z = 8 + (i / 10) * 5;
        enemies += (i ? "," : "") + std::string("{\"cell\": [") + std::to_string(x) + ", " +
                   std::to_string(z) + "], \"kind\": \"Grunt\"}";
    }
    return R"({"type": "Level", "number": 1, "cellSize": 2, "map": [)" + rows +
           R"(], "player": {"cell": [12, 2], "heading": 0}, "enemies": [)" + enemies + "]}";
}

struct Level {
    Engine::World world;
    Toolkit::PlayerCharacter* player = nullptr;
    Level(int width, int height) {
        static const std::string dataFolder = [] {
            auto dir = std::filesystem::temp_directory_path() / "shooter-first-person-bench";
            std::filesystem::create_directories(dir);
            return dir.string();
        }();
        Engine::Log::ClearSinks();
        Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
        Engine::Application::SetPersistentDataPath(dataFolder);
        Engine::Application::LoadSettings();
        Engine::KeyValueStore::Unload();
        Engine::KeyValueStore::SetInt("shownMsg2", 1); // the target message was read on an earlier visit
        const Engine::CanvasFit fit = Engine::UiRenderer::Fit(width, height);
        Engine::Screen::SetSize(fit.width, fit.height);
        const auto data = Toolkit::LevelLoader::FromText(HallWithThirtyEnemies(), "bench");
        world.RegisterScene(2, "Level1", [data](Engine::World& w) {
            if (data) BuildLevelScene(w, *data);
        });
        world.LoadSceneNow(2);
        for (int i = 0; i < 30; ++i) // past the level's start steps, the HUD laid out
            world.Step(1.0f / 60);
        if (auto* level = Toolkit::LevelWorld::Find()) player = level->Player();
    }
};

// The player turns a little every frame, so no two frames see the same columns.
void Turn(Toolkit::PlayerCharacter& player, long long frame) {
    player.SetYaw(static_cast<float>(std::sin(static_cast<double>(frame) * 0.01) * 40));
}

// The level laid out for the benchmark's frame size (args: width, height, ...), the game's
// renderer and the frame it draws into.
struct LevelFrame {
    Level level;
    FrameRenderer renderer;
    Engine::Bitmap frame;
    explicit LevelFrame(benchmark::State& state)
        : level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
          frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) {
        if (!level.player) state.SkipWithError("the level did not build");
    }
    bool Built() const { return level.player != nullptr; }
};

// The process's CPU time, on every thread: what helpers spend spinning shows here.
double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The renderer set up for args (width, height, workers; 0: the calling thread alone) and warmed
// up: the weapon in hand raised, the pictures' column-major copies made, and each thread's own
// prepared forms of the weapon's picture made (the painter keeps them per thread, and a helper
// makes them the first time it draws a band with the weapon in it, which may be a band it takes
// over from another thread only now and then): frames are drawn until 50 in a row allocate
// nothing, at most 2,000.
void WarmUp(LevelFrame& setup, benchmark::State& state) {
    setup.renderer.SetColumnWorkers(static_cast<unsigned>(state.range(2)));
    for (int i = 0; i < 60; ++i)
        setup.renderer.Advance(setup.level.world);
    for (int frame = 0, quiet = 0; frame < 2000 && quiet < 50; ++frame) {
        const auto before = BenchSupport::AllocationsSoFar().count;
        setup.renderer.Render(setup.level.world, setup.frame);
        quiet = BenchSupport::AllocationsSoFar().count == before ? quiet + 1 : 0;
    }
}

void DrawFrame(LevelFrame& setup, long long n) {
    Turn(*setup.level.player, n);
    setup.renderer.Advance(setup.level.world); // the weapon raised, as after every frame of the world
    setup.renderer.Render(setup.level.world, setup.frame);
    benchmark::DoNotOptimize(setup.frame.pixels.data());
    benchmark::ClobberMemory();
}

// Frames drawn back to back, as fast as they come.
void BM_LevelFrame(benchmark::State& state) {
    LevelFrame setup(state);
    if (!setup.Built()) return;
    WarmUp(setup, state);
    long long n = 0;
    const double cpu = ProcessCpuMilliseconds();
    BenchSupport::AllocationMeter allocations;
    for (auto _ : state)
        DrawFrame(setup, n++);
    allocations.Report(state);
    state.counters["cpu_ms_per_frame"] =
        (ProcessCpuMilliseconds() - cpu) / static_cast<double>(std::max<long long>(1, n));
    state.counters["billboards"] = static_cast<double>(setup.renderer.View().billboards.size());
}

// Frames 10 ms apart (the pause is not timed), as in a game held at 60 frames a second: helpers
// have parked by the next frame, which pays for their wake-up. The CPU time counts the pauses'
// spinning as well.
void BM_LevelFramePaced(benchmark::State& state) {
    LevelFrame setup(state);
    if (!setup.Built()) return;
    WarmUp(setup, state);
    long long n = 0;
    const double cpu = ProcessCpuMilliseconds();
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state.ResumeTiming();
        DrawFrame(setup, n++);
    }
    state.counters["cpu_ms_per_frame"] =
        (ProcessCpuMilliseconds() - cpu) / static_cast<double>(std::max<long long>(1, n));
}

void BM_MemsetFloor(benchmark::State& state) {
    Engine::Bitmap frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned char value = 0;
    for (auto _ : state) {
        std::memset(frame.pixels.data(), value++, frame.pixels.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}

// The textbook ray caster: for each column a walk over the grid to the first wall, then the
// column written top to bottom, ceiling colour, the wall picture's texels (read row-major, as the
// picture is stored) and floor colour.
void PlainRayCast(const Engine::FirstPersonView& view, Engine::Bitmap& frame) {
    const int w = frame.width, h = frame.height;
    const float yaw = view.yaw * 3.14159265f / 180;
    const float fx = std::sin(yaw), fz = std::cos(yaw), rx = std::cos(yaw), rz = -std::sin(yaw);
    const float tanHalf = std::tan(view.fieldOfView * 3.14159265f / 360);
    const float focal = static_cast<float>(w) / 2 / tanHalf;
    const float px = view.position.x / view.cellSize, pz = view.position.y / view.cellSize;
    const std::uint32_t ceiling = Engine::PackColor(view.ceiling), floor = Engine::PackColor(view.floor);
    for (int col = 0; col < w; ++col) {
        const float camera = (2 * (static_cast<float>(col) + 0.5f) / static_cast<float>(w) - 1) * tanHalf;
        const float dx = fx + rx * camera, dz = fz + rz * camera;
        const float deltaX = dx == 0 ? 1e30f : std::abs(1 / dx), deltaZ = dz == 0 ? 1e30f : std::abs(1 / dz);
        int cx = static_cast<int>(std::floor(px)), cz = static_cast<int>(std::floor(pz));
        const int stepX = dx < 0 ? -1 : 1, stepZ = dz < 0 ? -1 : 1;
        float sideX = dx < 0 ? (px - cx) * deltaX : (cx + 1 - px) * deltaX;
        float sideZ = dz < 0 ? (pz - cz) * deltaZ : (cz + 1 - pz) * deltaZ;
        bool acrossX = false;
        std::uint8_t kind = 0;
        while (!kind) {
            if (sideX < sideZ) {
                sideX += deltaX, cx += stepX, acrossX = true;
            } else {
                sideZ += deltaZ, cz += stepZ, acrossX = false;
            }
            kind = view.CellAt(cx, cz);
        }
        const float cells = std::max(0.025f, acrossX ? sideX - deltaX : sideZ - deltaZ);
        const float distance = cells * view.cellSize;
        float along = acrossX ? pz + cells * dz : px + cells * dx;
        along -= std::floor(along);
        const Engine::Bitmap* picture =
            kind <= view.wallPictures.size() ? view.wallPictures[kind - 1u] : nullptr;
        const float top = static_cast<float>(h) / 2 - (view.wallHeight - view.eyeHeight) * focal / distance;
        const float bottom = static_cast<float>(h) / 2 + view.eyeHeight * focal / distance;
        for (int y = 0; y < h; ++y) {
            const float fy = static_cast<float>(y) + 0.5f;
            std::uint32_t pixel = fy < top ? ceiling : floor;
            if (fy >= top && fy < bottom) {
                if (picture && !picture->Empty()) {
                    const int u = std::min(picture->width - 1,
                                           static_cast<int>(along * static_cast<float>(picture->width)));
                    const int v =
                        std::min(picture->height - 1, static_cast<int>((fy - top) / (bottom - top) *
                                                                       static_cast<float>(picture->height)));
                    pixel = picture->At(u, v);
                } else {
                    pixel = Engine::PackPixel(128, 128, 128);
                }
            }
            frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(col)] = pixel;
        }
    }
}

void BM_PlainTexturedRayCast(benchmark::State& state) {
    LevelFrame setup(state);
    if (!setup.Built()) return;
    auto& [level, renderer, frame] = setup;
    renderer.Render(level.world, frame); // the same view as the level frame's
    Engine::FirstPersonView view = renderer.View();
    long long n = 0;
    for (auto _ : state) {
        view.yaw = static_cast<float>(std::sin(static_cast<double>(n++) * 0.01) * 40);
        PlainRayCast(view, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_MemsetFloor)->Apply(Sizes);
BENCHMARK(BM_PlainTexturedRayCast)->Apply(Sizes);
BENCHMARK(BM_LevelFrame)->Args({1280, 720, 0})->Args({1920, 1080, 0})->Unit(benchmark::kMillisecond);
// Real time: the columns run on other threads.
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{1280}, {720}, {2, 4, 8}})
    ->ArgsProduct({{1920}, {1080}, {2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFramePaced)
    ->ArgsProduct({{1280}, {720}, {0, 2, 8}})
    ->ArgsProduct({{1920}, {1080}, {0, 2, 8}})
    ->Iterations(100)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& r) {
        for (const std::string size : {"1280/720", "1920/1080"}) {
            const std::string frame = "BM_LevelFrame/" + size + "/0";
            r.Ratio(frame, "BM_MemsetFloor/" + size, "one core, aim <= 15");
            r.Ratio(frame, "BM_PlainTexturedRayCast/" + size, "one core, aim <= 1");
            if (const auto t = r.Time(frame)) std::printf("level frame %s = %.3f ms\n", size.c_str(), *t);
        }
        for (const std::string size : {"1280/720", "1920/1080"}) {
            for (const std::string workers : {"2", "4", "8"})
                r.Ratio("BM_LevelFrame/" + size + "/0",
                        "BM_LevelFrame/" + size + "/" + workers + "/real_time",
                        ("speed-up on " + workers + " workers, frames back to back").c_str());
            for (const std::string workers : {"2", "8"})
                r.Ratio("BM_LevelFramePaced/" + size + "/0/iterations:100/real_time",
                        "BM_LevelFramePaced/" + size + "/" + workers + "/iterations:100/real_time",
                        ("speed-up on " + workers + " workers, frames 10 ms apart").c_str());
        }
    });
}
