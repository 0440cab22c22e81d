// Posting on the message bus at 1, 8 and 64 observers, against two others doing the same
// delivery in the same run:
// - the floor: a plain std::vector<std::function<void(Message&)>> called in a loop, which is what
//   delivering to N callbacks costs with no name lookup, no stable chain and no log;
// - the peer: Boost.Signals2 emitting to the same number of slots.
// Our posts run once with information lines filtered out at the sink (as in a shipped build) and
// once with them on: then the two lines a post writes are formatted and handed to a sink that
// counts them and their characters (it keeps no copy and writes nothing anywhere), so the figure
// is the bus plus the log's own work, without any output device.
// Message names are as long as the managers' real ones ("AnalyticsManager.TrackInterstitial"),
// beyond the short-string buffer, so that a post pays what a real post pays for its name.
#include "bench/support/QuietSink.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Log.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/core/MessageManager.h"
#include "framework/core/MessageSubscription.h"
#include "framework/services/FacebookManager.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Orsel::Message;
using Orsel::MessageManager;
using Orsel::MessageObserver;
using Orsel::MessageSubscription;

// Takes every line; counts them and their characters so the formatted text is used.
class CountingSink : public Engine::LogSink {
public:
    CountingSink() : LogSink(Engine::LogLevel::Info) {}
    void Write(const Engine::LogLine& line) override {
        ++lines;
        characters += line.text.size();
    }
    std::uint64_t lines = 0;
    std::uint64_t characters = 0;
};

struct Counter {
    std::uint64_t hits = 0;
    void OnMessage(Message&) { ++hits; }
};

std::uint64_t Total(const std::vector<Counter>& counters) {
    std::uint64_t total = 0;
    for (const auto& c : counters)
        total += c.hits;
    return total;
}

void Idle(Message&) {}

// The names a running game observes (the managers' and the music's), each with its observer, so
// that a post looks its name up in a table of the game's size and not in a nearly empty one
// (the standard table even skips hashing while it holds few names). Kept to the end of the
// process, like the managers' own subscriptions.
void SeedGameTable() {
    static const auto seeded = [] {
        using Orsel::AdvertisementManager;
        using Orsel::AnalyticsManager;
        using Orsel::FacebookManager;
        const char* const names[] = {AdvertisementManager::ShowInterstitialMessageID,
                                     AdvertisementManager::ShowRewardedMessageID,
                                     AdvertisementManager::PauseMusicMessageID,
                                     AdvertisementManager::UnpauseMusicMessageID,
                                     AnalyticsManager::TrackScreenMessageID,
                                     AnalyticsManager::TrackLoginMessageID,
                                     AnalyticsManager::TrackShareMessageID,
                                     AnalyticsManager::TrackInviteMessageID,
                                     AnalyticsManager::TrackRateMessageID,
                                     AnalyticsManager::TrackShowRatePopupMessageID,
                                     AnalyticsManager::TrackLevelProgressionMessageID,
                                     AnalyticsManager::TrackMovesAddedMessageID,
                                     AnalyticsManager::TrackObtainedCoinsMessageID,
                                     AnalyticsManager::TrackInterstitialMessageID,
                                     AnalyticsManager::TrackRewardedVideoMessageID,
                                     FacebookManager::LoginMessageID,
                                     FacebookManager::NameMessageID};
        std::vector<MessageSubscription> subscriptions;
        for (const char* name : names)
            subscriptions.emplace_back(name, MessageObserver(&Idle));
        return subscriptions;
    }();
    (void)seeded;
}

std::string NameFor(const char* action, benchmark::State& state) {
    return std::string("BenchmarkManager.") + action + std::to_string(state.range(0));
}

// One owned subscription per counter, for the length of one run, so that repetitions start from
// the same chains.
std::vector<MessageSubscription> Subscribe(const std::string& id, std::vector<Counter>& counters) {
    SeedGameTable();
    std::vector<MessageSubscription> subscriptions;
    for (auto& c : counters)
        subscriptions.emplace_back(id, MessageObserver::Bind<&Counter::OnMessage>(&c));
    return subscriptions;
}

void PostMessage(benchmark::State& state, const char* action) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const auto subscriptions = Subscribe(NameFor(action, state), counters);
    Message message;
    message.ID = NameFor(action, state);
    auto& bus = MessageManager::main();
    for (auto _ : state)
        bus.PostNotification(message);
    benchmark::DoNotOptimize(Total(counters));
}

void BM_Bus_PostMessage(benchmark::State& state) {
    BenchSupport::QuietSink::Install();
    PostMessage(state, "PostMessage");
}

void BM_Bus_PostMessageLogged(benchmark::State& state) {
    Engine::Log::ClearSinks();
    const auto sink = std::make_shared<CountingSink>();
    Engine::Log::AddSink(sink);
    PostMessage(state, "PostMessageLogged");
    benchmark::DoNotOptimize(sink->characters);
    state.counters["lines/post"] = static_cast<double>(sink->lines) / static_cast<double>(state.iterations());
    BenchSupport::QuietSink::Install();
}

void BM_Bus_PostById(benchmark::State& state) {
    BenchSupport::QuietSink::Install();
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    const std::string id = NameFor("PostById", state);
    const auto subscriptions = Subscribe(id, counters);
    auto& bus = MessageManager::main();
    for (auto _ : state)
        bus.PostNotification(id);
    benchmark::DoNotOptimize(Total(counters));
}

void BM_FunctionVector_Call(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(Message&)>> callbacks;
    for (auto& c : counters)
        callbacks.emplace_back([target = &c](Message& m) { target->OnMessage(m); });
    Message message;
    message.ID = NameFor("FunctionVector", state);
    for (auto _ : state)
        for (const auto& callback : callbacks)
            callback(message);
    benchmark::DoNotOptimize(Total(counters));
}

void BM_Signals2_Emit(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(Message&)> signal;
    for (auto& c : counters)
        signal.connect([target = &c](Message& m) { target->OnMessage(m); });
    Message message;
    message.ID = NameFor("Signal", state);
    for (auto _ : state)
        signal(message);
    benchmark::DoNotOptimize(Total(counters));
}

BENCHMARK(BM_Bus_PostMessage)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Bus_PostById)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Bus_PostMessageLogged)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_FunctionVector_Call)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2_Emit)->Arg(1)->Arg(8)->Arg(64);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Cpu, [](const auto& reporter) {
        for (int n : {1, 8, 64}) {
            const std::string at = "/" + std::to_string(n);
            reporter.Ratio("BM_Bus_PostMessage" + at, "BM_FunctionVector_Call" + at,
                           n == 8 ? "floor; target <= 1.5" : "floor");
            reporter.Ratio("BM_Bus_PostById" + at, "BM_FunctionVector_Call" + at, "floor");
            reporter.Ratio("BM_Bus_PostMessageLogged" + at, "BM_FunctionVector_Call" + at, "floor");
            reporter.Ratio("BM_Bus_PostMessage" + at, "BM_Signals2_Emit" + at,
                           n == 1 ? nullptr : "target <= 1.0");
            reporter.Ratio("BM_Bus_PostById" + at, "BM_Signals2_Emit" + at,
                           n == 1 ? nullptr : "target <= 1.0");
        }
    });
}
