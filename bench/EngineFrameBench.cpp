// The cost of one engine frame with many components that have nothing to do each frame:
// - 1,000 components with an empty per-frame step, against the cheapest form of the same work,
//   a plain loop of 1,000 virtual calls (target at most 3);
// - 1,000 components with no per-frame step, against the frame of a scene without objects: the
//   engine keeps such components out of its per-frame walk, so both frames do the same work, and
//   the ratio shows what an idle component costs a frame (aim: nothing, a ratio of about 1).
// The ratios are printed at the end of the run.
#include "bench/support/RatioReporter.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int kCount = 1000;

// --- the peer: a plain loop of virtual calls

struct Ticker {
    virtual ~Ticker() = default;
    virtual void Tick() = 0;
};

// Two implementations exist, so the compiler cannot turn the calls into direct ones; the list
// holds one of them only, so the branch predictor sees what it sees in the engine's walk.
struct IdleTicker final : Ticker {
    void Tick() override { benchmark::ClobberMemory(); }
};
struct OtherIdleTicker final : Ticker {
    void Tick() override { benchmark::ClobberMemory(); }
};

__attribute__((noinline)) std::unique_ptr<Ticker> MakeTicker(int i) {
    if (i < 0) return std::make_unique<OtherIdleTicker>();
    return std::make_unique<IdleTicker>();
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Ticker>> tickers;
    for (int i = 0; i < kCount; ++i)
        tickers.push_back(MakeTicker(i));
    for (auto _ : state) {
        for (auto& t : tickers)
            t->Tick();
        benchmark::DoNotOptimize(tickers.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// --- the engine's frame

// A component with behaviour only in its creation and start steps, as most of a scene's are.
class IdleComponent : public Engine::Component {
public:
    void OnStart() override { started = true; }
    bool started = false;
};

// A component that overrides the per-frame step but does nothing in it.
class EmptyUpdateComponent : public Engine::Component {
public:
    void OnUpdate() override { benchmark::ClobberMemory(); }
};

// No component at all: the frame of an empty scene.
struct NoComponent {};

template <class C> void BuildScene(Engine::World& world) {
    if constexpr (!std::is_same_v<C, NoComponent>) {
        // Ten roots of a hundred children, so that the hierarchy is not flat.
        for (int r = 0; r < kCount / 100; ++r) {
            auto& root = world.CreateObject("Root" + std::to_string(r));
            for (int i = 0; i < 100; ++i)
                world.CreateObject("Child" + std::to_string(i), &root).AddComponent<C>();
        }
    }
}

template <class C> void BM_EngineFrame(benchmark::State& state) {
    Engine::World world;
    world.RegisterScene(0, "Bench", [](Engine::World& w) { BuildScene<C>(w); });
    world.LoadSceneNow(0);
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK_TEMPLATE(BM_EngineFrame, NoComponent)->Name("BM_EngineFrame/EmptyScene");
BENCHMARK_TEMPLATE(BM_EngineFrame, IdleComponent)->Name("BM_EngineFrame/Idle");
BENCHMARK_TEMPLATE(BM_EngineFrame, EmptyUpdateComponent)->Name("BM_EngineFrame/EmptyUpdate");

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Cpu, [](const auto& reporter) {
        reporter.Ratio("BM_EngineFrame/EmptyUpdate", "BM_PlainVirtualLoop", "target <= 3");
        reporter.Ratio("BM_EngineFrame/Idle", "BM_EngineFrame/EmptyScene",
                       "idle components over no components, aim about 1");
    });
}
