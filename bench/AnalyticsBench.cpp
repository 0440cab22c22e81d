// One analytics call fanned out to four back-ends by the manager, against the peer of four direct
// virtual calls of the same back-ends. The ratio and the share of a 16.7 ms frame one call takes
// are printed at the end of the run.
#include "bench/support/RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/BaseAnalyticsController.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/OrselSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Orsel;

constexpr int kBackEnds = 4;

// A back-end whose sink only counts: the cost measured is the manager's, not a service's.
class CountingController : public BaseAnalyticsController {
public:
    long long events = 0;
    void TrackEvent(const std::string& name, EventParams) override {
        events += static_cast<long long>(name.size());
        benchmark::ClobberMemory();
    }
};

void Prepare() {
    static const std::string data = [] {
        auto dir = std::filesystem::temp_directory_path() / "shooter-analytics-bench";
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    Engine::Log::ClearSinks();
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    Engine::Application::SetPersistentDataPath(data);
    Engine::KeyValueStore::Unload();
}

struct Setup {
    Engine::World world;
    OrselSettings settings;
    std::vector<CountingController*> controllers;
    Setup() {
        settings.LoadAnalyticsModule = true;
        settings.analyticsProviders = {AnalyticsProviders::Firebase};
        settings.analyticsSettings.path = "Settings/AnalyticsSettings";
        auto& object = world.CreateObject("Analytics");
        object.AddComponent<Dispatcher>();
        object.AddComponent<AnalyticsManager>().settings = &settings;
        for (int i = 0; i < kBackEnds; ++i)
            controllers.push_back(&object.AddComponent<CountingController>());
        world.Step(1.0f / 60.0f);
    }
};

void BM_DirectCalls(benchmark::State& state) {
    Prepare();
    Setup setup;
    std::vector<IAnalyticsController*> direct(setup.controllers.begin(), setup.controllers.end());
    for (auto _ : state)
        for (auto* c : direct)
            c->TrackRate("Rate");
    benchmark::DoNotOptimize(setup.controllers.front()->events);
}

void BM_ManagerFanOut(benchmark::State& state) {
    Prepare();
    Setup setup;
    for (auto _ : state)
        AnalyticsManager::TrackRate("Rate");
    benchmark::DoNotOptimize(setup.controllers.front()->events);
}

BENCHMARK(BM_DirectCalls);
BENCHMARK(BM_ManagerFanOut);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        reporter.Ratio("BM_ManagerFanOut", "BM_DirectCalls");
        // Benchmark times are in nanoseconds here.
        if (const auto call = reporter.Time("BM_ManagerFanOut"))
            std::printf("analytics call to %d back-ends: %.3f us, %.5f%% of a 16.7 ms frame\n", kBackEnds,
                        *call / 1e3, *call * 1e-9 / BenchSupport::kFrameSeconds * 100.0);
    });
}
