// Level play against its peers, all in the same run:
// - a frame of a level with 30 enemies chasing and shooting at a player who walks in circles
//   ("idle", "chasing" and "attacking" count them, averaged over the frames): the whole level
//   scene (toolkit world, level controller, HUD, panels, radar with 30 markers) against the
//   toolkit's world alone with the same input; the difference is the game's part of the frame
//   ("frame_share_pct" is the part of a 16.7 ms frame; "allocs_per_iter" and "bytes_per_iter"
//   the heap allocations of one frame, where the aim is none);
// - the bot playing level 1 (restarted whenever it ends) against the same level with nobody at
//   the controls; "sim_s_per_s" is simulated seconds per wall-clock second (aim: 300 or more);
// - loading a level scene from its file against reading the file alone ("ms" per load; aim:
//   under 5 ms).
#include "app/automation/LevelDriver.h"
#include "app/autoplay/LevelPilot.h"
#include "bench/support/AllocationMeter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/level/GameController.h"
#include "game/scenes/LevelScenes.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelBuilder.h"
#include "toolkit/LevelLoader.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using BenchSupport::kFrameSeconds;
constexpr float kStep = static_cast<float>(kFrameSeconds);

void Prepare() {
    static const std::string data = [] {
        auto dir = std::filesystem::temp_directory_path() / "shooter-level-bench";
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    Engine::Log::ClearSinks();
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    Engine::Application::SetPersistentDataPath(data);
    Engine::Application::LoadSettings();
    Engine::KeyValueStore::Unload();
    Engine::Input::BeginFrame();
}

// An open hall, 40 x 40 cells of 2 units, with the player in the middle and 30 soldiers around.
// They stand farther than they can see, so the benchmark alerts them all once the level is up:
// the frame is one of a fight, every enemy chasing the player or shooting at it.
Toolkit::LevelData Crowd() {
    Toolkit::LevelData level;
    level.name = "crowd";
    level.number = 1;
    level.winReward = 100;
    level.map = Toolkit::GridMap(40, 40, 2);
    for (int i = 0; i < 40; ++i) {
        level.map.SetCell(i, 0, Toolkit::CellKind::Wall, 1);
        level.map.SetCell(i, 39, Toolkit::CellKind::Wall, 1);
        level.map.SetCell(0, i, Toolkit::CellKind::Wall, 1);
        level.map.SetCell(39, i, Toolkit::CellKind::Wall, 1);
    }
    for (int x = 8; x < 32; x += 6)
        level.map.SetCell(x, 14, Toolkit::CellKind::Wall, 1); // pillars to walk around
    level.playerStart = {20, 20};
    for (int i = 0; i < 30; ++i)
        level.enemies.push_back({{2 + (i % 10) * 4, i < 10 ? 3 : i < 20 ? 36 : 10}, "Soldier", 1, 0});
    return level;
}

// The player sprints forward and turns a little every frame, a circle of about 25 m across, so it
// keeps changing cell: the enemies that reach it stop and shoot, the others chase (about 22
// chasing and 8 attacking); it cannot die, so every frame is a frame of play.
void WalkInCircles(Toolkit::PlayerCharacter& player) {
    player.SetInvulnerable(true);
    player.GetWalker().SetSprintActive(true);
    player.GetInputReader().QueueLook(0.5f);
}

template <class Build> void MeasureCrowdFrame(benchmark::State& state, Build build) {
    Prepare();
    Engine::World world;
    Engine::KeyValueStore::SetInt("shownMsg2", 1); // the target message was read on an earlier visit
    world.RegisterScene(2, "Level1", build);
    world.LoadSceneNow(2);
    auto* level = Toolkit::LevelWorld::Find();
    if (!level || !level->Player()) {
        state.SkipWithError("the level did not load");
        return;
    }
    for (const auto& enemy : level->Enemies())
        if (enemy) enemy->Alert();
    Engine::Input::SetKey("w", true);
    // The level's start steps and its first frames are behind it, as in a level being played.
    for (int i = 0; i < 60; ++i) {
        WalkInCircles(*level->Player());
        world.Step(kStep);
    }
    BenchSupport::AllocationMeter allocations;
    const auto start = std::chrono::steady_clock::now();
    // The enemies' states, summed over the frames (the same 30 loads on both sides).
    double counts[4] = {};
    for (auto _ : state) {
        WalkInCircles(*level->Player());
        world.Step(kStep);
        for (const auto& enemy : level->Enemies())
            if (enemy) counts[static_cast<int>(enemy->GetState())] += 1;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    allocations.Report(state);
    const double frames = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["idle"] = counts[static_cast<int>(Toolkit::Enemy::State::Idle)] / frames;
    state.counters["chasing"] = counts[static_cast<int>(Toolkit::Enemy::State::Chasing)] / frames;
    state.counters["attacking"] = counts[static_cast<int>(Toolkit::Enemy::State::Attacking)] / frames;
    Engine::Input::SetKey("w", false);
    const double perFrame = state.iterations() ? spent.count() / static_cast<double>(state.iterations()) : 0;
    state.counters["frame_share_pct"] = perFrame / kFrameSeconds * 100.0;
    state.counters["live_enemies"] = level->LiveEnemyCount();
}

void BM_CrowdFrameToolkitOnly(benchmark::State& state) {
    MeasureCrowdFrame(state, [](Engine::World& w) { Toolkit::LevelBuilder::Build(w, Crowd()); });
}

void BM_CrowdFrameLevelScene(benchmark::State& state) {
    MeasureCrowdFrame(state, [](Engine::World& w) { BuildLevelScene(w, Crowd()); });
}

// Level 1 played over and over; `bot` chooses whether anyone is at the controls.
void MeasureLevelOne(benchmark::State& state, bool bot) {
    Prepare();
    Engine::World world;
    RegisterLevelScenes(world);
    Engine::KeyValueStore::SetInt("shownMsg2", 1); // the target message was read on an earlier visit
    world.LoadSceneNow(2);
    LevelDriver driver;
    LevelPilot pilot;
    long long plays = 1;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Engine::Input::BeginFrame();
        if (!driver.Attach(world)) {
            state.SkipWithError("level 1 did not load");
            break;
        }
        if (driver.Controller()->isGameover) {
            pilot.Release();
            world.LoadSceneNow(2);
            driver = LevelDriver();
            pilot = LevelPilot();
            ++plays;
            continue;
        }
        if (bot) pilot.Step(world, driver, driver.State());
        world.Step(kStep);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    pilot.Release();
    const double perFrame = state.iterations() ? spent.count() / static_cast<double>(state.iterations()) : 0;
    state.counters["sim_s_per_s"] = perFrame > 0 ? kFrameSeconds / perFrame : 0;
    state.counters["plays"] = static_cast<double>(plays);
}

void BM_LevelOneIdle(benchmark::State& state) { MeasureLevelOne(state, false); }
void BM_LevelOneBotPlaying(benchmark::State& state) { MeasureLevelOne(state, true); }

// The largest shipped level.
int LargestLevel() {
    int best = 1, bestCells = 0;
    for (int n = 1; n <= 20; ++n)
        if (auto level = Toolkit::LevelLoader::LoadLevel(n); level && level->map.CellCount() > bestCells)
            best = n, bestCells = level->map.CellCount();
    return best;
}

void BM_ReadLevelFile(benchmark::State& state) {
    Prepare();
    const int n = LargestLevel();
    for (auto _ : state)
        benchmark::DoNotOptimize(Toolkit::LevelLoader::LoadLevel(n));
}

void BM_LoadLevelScene(benchmark::State& state) {
    Prepare();
    Engine::World world;
    RegisterLevelScenes(world);
    const int n = LargestLevel();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.LoadSceneNow(n + 1); // the previous copy goes with it, as on a restart
        benchmark::DoNotOptimize(GameController::Instance());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["ms"] =
        state.iterations() ? spent.count() * 1000 / static_cast<double>(state.iterations()) : 0;
    state.counters["level"] = n;
}

} // namespace

BENCHMARK(BM_CrowdFrameToolkitOnly);
BENCHMARK(BM_CrowdFrameLevelScene);
BENCHMARK(BM_LevelOneIdle);
BENCHMARK(BM_LevelOneBotPlaying);
BENCHMARK(BM_ReadLevelFile);
BENCHMARK(BM_LoadLevelScene);

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        reporter.Ratio("BM_CrowdFrameLevelScene", "BM_CrowdFrameToolkitOnly",
                       "the whole level frame over the toolkit's world alone");
        reporter.Ratio("BM_LevelOneBotPlaying", "BM_LevelOneIdle", "the bot's frame over an idle frame");
        reporter.Ratio("BM_LoadLevelScene", "BM_ReadLevelFile", "building the scene over reading its file");
    });
}
