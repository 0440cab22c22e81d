// One interstitial request through the gate, the adapter scan, the result wrapper and its bus
// posts (information lines filtered at the sink, as in a shipped build), against the cheapest
// peer a request could be compared with: one bus post to one observer. The ratio and the share of
// a 16.7 ms frame one request takes are printed at the end of the run.
#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/core/OrselSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

using namespace Orsel;

constexpr double kFrameSeconds = 1.0 / 60.0;

// Takes warnings and errors only: information lines are dropped before they are built.
class QuietSink : public Engine::LogSink {
public:
    QuietSink() : LogSink(Engine::LogLevel::Warning) {}
    void Write(const Engine::LogLine&) override {}
};

// Always ready; reports the whole ad at once, as an SDK callback would.
class InstantAdapter : public Engine::Component, public IAdManager {
public:
    int Order() const override { return 0; }
    bool isInterstitialReady() override { return true; }
    bool IsRewardedVideoReady() override { return true; }
    bool IsBannerReady() override { return true; }
    void ShowInterstitialByKind(InterstitialKind, InterstitialCallback cb) override {
        cb(AdResult::Shown);
        cb(AdResult::Finished);
    }
    void ShowRewardedVideo(RewardedAdCallback) override {}
    void ShowMediationTest() override {}
    void ShowConsentWindow() override {}
    void ShowBanner(BannerPosition) override {}
    void HideBanner() override {}
};

void Prepare() {
    static const std::string data = [] {
        auto dir = std::filesystem::temp_directory_path() / "shooter-ads-bench";
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(std::make_shared<QuietSink>());
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    Engine::Application::SetPersistentDataPath(data);
    Engine::KeyValueStore::Unload();
}

int g_heard = 0;
void Heard(Message&) { ++g_heard; }
void HeardResult(AdResult) { ++g_heard; }

void BM_BusPost(benchmark::State& state) {
    Prepare();
    auto& bus = MessageManager::main();
    const MessageObserver observer(&Heard);
    bus.AddObserver("Bench.Peer", observer);
    for (auto _ : state)
        bus.PostNotification("Bench.Peer");
    bus.RemoveObserver("Bench.Peer", observer);
    benchmark::DoNotOptimize(g_heard);
}

void BM_InterstitialRequest(benchmark::State& state) {
    Prepare();
    Engine::World world;
    OrselSettings settings;
    auto& root = world.CreateObject("Bootstrap");
    root.AddComponent<Dispatcher>();
    auto& manager = root.AddComponent<AdvertisementManager>();
    manager.settings = &settings;
    auto& adapter = root.AddComponent<InstantAdapter>();
    manager.RegisterAdManager(&adapter);
    // The listeners a running game has: the music and analytics.
    auto& bus = MessageManager::main();
    const MessageObserver observer(&Heard);
    for (const char* id :
         {AdvertisementManager::PauseMusicMessageID, AdvertisementManager::UnpauseMusicMessageID,
          AdvertisementManager::TrackInterstitialMessageID})
        bus.AddObserver(id, observer);
    const InterstitialCallback callback(&HeardResult);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AdvertisementManager::ShowInterstitial(0, callback, InterstitialKind::WinZone));
    benchmark::DoNotOptimize(g_heard);
}

BENCHMARK(BM_BusPost);
BENCHMARK(BM_InterstitialRequest);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto peer = times_.find("BM_BusPost");
        const auto request = times_.find("BM_InterstitialRequest");
        if (peer == times_.end() || request == times_.end() || peer->second <= 0) return;
        // Benchmark times are in nanoseconds here.
        std::printf("ratio BM_InterstitialRequest / BM_BusPost = %.2f\n", request->second / peer->second);
        std::printf("interstitial request: %.3f us, %.5f%% of a 16.7 ms frame\n", request->second / 1e3,
                    request->second * 1e-9 / kFrameSeconds * 100.0);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
