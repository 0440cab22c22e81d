// A frame of the menu with every manager of the bootstrap scene, against an empty frame of the
// same engine. "frame_share_pct" is the part of a 16.7 ms frame (60 frames a second) one menu
// frame takes; it should stay below 1. "allocs_per_iter" and "bytes_per_iter" are the heap
// allocations of one steady-state frame; the aim is none. The ratio to the empty frame is printed
// at the end. The drawn menu frame adds the picture the desktop host shows (1280 x 720): its
// allocations are counted the same way, and its floor is a memset of the frame (aim: within 8
// times it).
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
#include "game/GameScenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace {

using BenchSupport::kFrameSeconds;

void Prepare() {
    static const std::string data = [] {
        auto dir = std::filesystem::temp_directory_path() / "shooter-menu-bench";
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    Engine::Log::ClearSinks(); // keep the console out of the measurement
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    Engine::Application::SetPersistentDataPath(data);
    Engine::Application::LoadSettings();
    Engine::KeyValueStore::Unload();
}

// `draw` also draws each frame's picture, as the desktop host does after every step.
template <class Setup> void MeasureFrames(benchmark::State& state, Setup setup, bool draw = false) {
    Prepare();
    Engine::World world;
    if (!setup(world)) {
        state.SkipWithError("the menu did not load");
        return;
    }
    FrameRenderer renderer;
    Engine::Bitmap frame;
    if (draw) {
        constexpr int kWidth = 1280, kHeight = 720;
        const Engine::CanvasFit fit = Engine::UiRenderer::Fit(kWidth, kHeight);
        Engine::Screen::SetSize(fit.width, fit.height);
        frame.Resize(kWidth, kHeight);
        renderer.Render(world, frame); // the texts' pictures are made on the first drawing
    }
    BenchSupport::AllocationMeter allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Step(static_cast<float>(kFrameSeconds));
        if (draw) {
            renderer.Advance(world);
            renderer.Render(world, frame);
            benchmark::DoNotOptimize(frame.pixels.data());
            benchmark::ClobberMemory();
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    allocations.Report(state);
    const double perFrame = state.iterations() ? spent.count() / static_cast<double>(state.iterations()) : 0;
    state.counters["frame_share_pct"] = perFrame / kFrameSeconds * 100.0;
}

// The floor of the drawn frame: a memset of the same 1280 x 720 frame.
void BM_MemsetFloor(benchmark::State& state) {
    Engine::Bitmap frame(1280, 720);
    unsigned char value = 0;
    for (auto _ : state) {
        std::memset(frame.pixels.data(), value++, frame.pixels.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    MeasureFrames(state, [](Engine::World&) { return true; });
}

bool OpenMenu(Engine::World& world) {
    RegisterGame(world);
    world.LoadSceneNow(kBootstrapSceneIndex);
    // The logo wait, the analytics' retention check ten seconds in (once a launch), then a few
    // frames so that every start step of the menu has run.
    for (int i = 0; i < 60 * 12; ++i)
        world.Step(static_cast<float>(kFrameSeconds));
    return world.ActiveScene().name == "Menu";
}

void BM_MenuFrame(benchmark::State& state) { MeasureFrames(state, OpenMenu); }
void BM_MenuFrameDrawn(benchmark::State& state) { MeasureFrames(state, OpenMenu, true); }

} // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_MenuFrame);
BENCHMARK(BM_MenuFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemsetFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        reporter.Ratio("BM_MenuFrame", "BM_EmptyFrame");
        reporter.Ratio("BM_MenuFrameDrawn", "BM_MemsetFloor",
                       "the drawn frame over a memset of it, aim <= 8");
    });
}
