// One software-drawn frame of a level at 1280x720 with 30 enemies in it, on one core: the
// floor and ceiling, the ray-cast walls, the billboards and the weapon in hand, filled from the
// toolkit's running level as the game draws it. The floor beside it is the least any frame costs:
// writing every pixel of the frame once (a plain fill of the same buffer). Target: under 4 ms a
// frame, aim 2 ms. "allocs_per_iter" and "bytes_per_iter" count the frame's heap allocations
// (aim: none).
#include "app/render/FrameRenderer.h"
#include "bench/support/AllocationMeter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Screen.h"
#include "toolkit/LevelBuilder.h"
#include "toolkit/LevelLoader.h"
#include "toolkit/PlayerCharacter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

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
    Level() {
        Engine::Log::ClearSinks();
        Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
        Engine::Screen::SetSize(kWidth, kHeight);
        const auto data = Toolkit::LevelLoader::FromText(HallWithThirtyEnemies(), "bench");
        world.RegisterScene(2, "Level1", [this, data](Engine::World& w) {
            if (data) player = Toolkit::LevelBuilder::Build(w, *data).player;
        });
        world.LoadSceneNow(2);
        world.Step(1.0f / 60);
    }
};

void BM_LevelFrame(benchmark::State& state) {
    Level level;
    if (!level.player) {
        state.SkipWithError("the level did not build");
        return;
    }
    FrameRenderer renderer;
    Engine::Bitmap frame(kWidth, kHeight);
    long long n = 0;
    renderer.Render(level.world, frame); // the pictures' column-major copies are made once
    BenchSupport::AllocationMeter allocations;
    for (auto _ : state) {
        // The player turns a little every frame, so no two frames see the same columns.
        level.player->SetYaw(static_cast<float>(std::sin(static_cast<double>(n++) * 0.01) * 40));
        renderer.Render(level.world, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["billboards"] = static_cast<double>(renderer.View().billboards.size());
}

void BM_FillFrameFloor(benchmark::State& state) {
    Engine::Bitmap frame(kWidth, kHeight);
    std::uint32_t colour = 0;
    for (auto _ : state) {
        frame.Fill(Engine::PackPixel(0, 0, static_cast<std::uint8_t>(colour++)));
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFrameFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        reporter.Ratio("BM_LevelFrame", "BM_FillFrameFloor",
                       "what the frame costs beyond writing each pixel once");
        if (const auto t = reporter.Time("BM_LevelFrame"))
            std::printf("level frame = %.2f ms (target under 4 ms, aim 2 ms)\n", *t);
    });
}
