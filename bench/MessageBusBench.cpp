// Posting on the message bus against Boost.Signals2 emitting to the same number of slots, with
// information lines filtered out at the sink (as in a shipped build). Prints the ratio ours/peer
// per observer count after the runs; the target is at most 1.0 at 8 and 64 observers.
#include "engine/core/Log.h"
#include "framework/core/MessageManager.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Orsel::Message;
using Orsel::MessageManager;
using Orsel::MessageObserver;

class QuietSink : public Engine::LogSink {
public:
    QuietSink() : LogSink(Engine::LogLevel::Warning) {}
    void Write(const Engine::LogLine&) override {}
};

void InstallQuietLog() {
    static const bool installed = [] {
        Engine::Log::ClearSinks();
        Engine::Log::AddSink(std::make_shared<QuietSink>());
        return true;
    }();
    (void)installed;
}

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

// Observers registered for the length of one benchmark run, under a name of their own.
class Subscription {
public:
    Subscription(std::string id, std::vector<Counter>& counters) : id_(std::move(id)) {
        for (auto& c : counters)
            callbacks_.push_back(MessageObserver::Bind(&c, &Counter::OnMessage));
        for (const auto& cb : callbacks_)
            MessageManager::main().AddObserver(id_, cb);
    }
    ~Subscription() {
        for (const auto& cb : callbacks_)
            MessageManager::main().RemoveObserver(id_, cb);
    }
    const std::string& id() const { return id_; }

private:
    std::string id_;
    std::vector<MessageObserver> callbacks_;
};

void BM_Bus_PostMessage(benchmark::State& state) {
    InstallQuietLog();
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    Subscription subscription("Bench.Message" + std::to_string(state.range(0)), counters);
    Message message;
    message.ID = subscription.id();
    auto& bus = MessageManager::main();
    for (auto _ : state)
        bus.PostNotification(message);
    benchmark::DoNotOptimize(Total(counters));
}

void BM_Bus_PostById(benchmark::State& state) {
    InstallQuietLog();
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    Subscription subscription("Bench.ById" + std::to_string(state.range(0)), counters);
    const std::string id = subscription.id();
    auto& bus = MessageManager::main();
    for (auto _ : state)
        bus.PostNotification(id);
    benchmark::DoNotOptimize(Total(counters));
}

void BM_Signals2_Emit(benchmark::State& state) {
    InstallQuietLog();
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(Message&)> signal;
    for (auto& c : counters)
        signal.connect([target = &c](Message& m) { target->OnMessage(m); });
    Message message;
    message.ID = "Bench.Signal";
    for (auto _ : state)
        signal(message);
    benchmark::DoNotOptimize(Total(counters));
}

BENCHMARK(BM_Bus_PostMessage)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Bus_PostById)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2_Emit)->Arg(1)->Arg(8)->Arg(64);

// Keeps the time per iteration of every run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* ours : {"BM_Bus_PostMessage", "BM_Bus_PostById"}) {
        for (int n : {1, 8, 64}) {
            const auto a = reporter.times.find(std::string(ours) + "/" + std::to_string(n));
            const auto b = reporter.times.find("BM_Signals2_Emit/" + std::to_string(n));
            if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
            std::printf("ratio ours/peer %s vs BM_Signals2_Emit at %d observers: %.3f\n", ours, n,
                        a->second / b->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
