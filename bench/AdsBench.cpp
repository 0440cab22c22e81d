// One interstitial request through the gate, the adapter scan, the result wrapper and its bus
// posts (information lines filtered at the sink, as in a shipped build), against the cheapest
// peer a request could be compared with: one bus post to one observer. The ratio and the share of
// a 16.7 ms frame one request takes are printed at the end of the run.
#include "bench/support/QuietSink.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/core/MessageSubscription.h"
#include "framework/core/OrselSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Orsel;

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
    BenchSupport::QuietSink::Install();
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
    const MessageSubscription subscription("Bench.Peer", MessageObserver(&Heard));
    for (auto _ : state)
        bus.PostNotification("Bench.Peer");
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
    // The listeners a running game has: the music and analytics. Owned for the run, since the bus
    // outlives it: observers left behind would add to every later repetition's posts.
    std::vector<MessageSubscription> listeners;
    for (const char* id :
         {AdvertisementManager::PauseMusicMessageID, AdvertisementManager::UnpauseMusicMessageID,
          AdvertisementManager::TrackInterstitialMessageID})
        listeners.emplace_back(id, MessageObserver(&Heard));
    const InterstitialCallback callback(&HeardResult);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AdvertisementManager::ShowInterstitial(0, callback, InterstitialKind::WinZone));
    benchmark::DoNotOptimize(g_heard);
}

BENCHMARK(BM_BusPost);
BENCHMARK(BM_InterstitialRequest);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& reporter) {
        reporter.Ratio("BM_InterstitialRequest", "BM_BusPost");
        // Benchmark times are in nanoseconds here.
        if (const auto request = reporter.Time("BM_InterstitialRequest"))
            std::printf("interstitial request: %.3f us, %.5f%% of a 16.7 ms frame\n", *request / 1e3,
                        *request * 1e-9 / BenchSupport::kFrameSeconds * 100.0);
    });
}
