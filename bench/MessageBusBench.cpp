// Posting on the message bus against Boost.Signals2 emitting to the same number of slots, with
// information lines filtered out at the sink (as in a shipped build). Prints the ratio ours/peer
// per observer count after the runs; the target is at most 1.0 at 8 and 64 observers.
#include "bench/support/QuietSink.h"
#include "bench/support/RatioReporter.h"
#include "framework/core/MessageManager.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Orsel::Message;
using Orsel::MessageManager;
using Orsel::MessageObserver;

void InstallQuietLog() {
    static const bool installed = [] {
        BenchSupport::QuietSink::Install();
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

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Cpu, [](const auto& reporter) {
        for (const char* ours : {"BM_Bus_PostMessage", "BM_Bus_PostById"})
            for (int n : {1, 8, 64})
                reporter.Ratio(std::string(ours) + "/" + std::to_string(n),
                               "BM_Signals2_Emit/" + std::to_string(n), n == 1 ? nullptr : "target <= 1.0");
    });
}
