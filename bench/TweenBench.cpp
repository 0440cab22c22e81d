// The per-frame cost of 100 running tweens (a pop-up's show animation, many times over): one
// engine frame with 100 elements each fading, moving and scaling, against the floor of the same
// interpolations written by a plain loop over the same elements. Also printed: the tweens' share
// of a 16.7 ms frame.
#include "bench/support/QuietSink.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIAnimation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kTweens = 100;
constexpr float kFrame = 1.0f / 60;

using Orsel::UIAnimation;

// 100 tweens over 34 elements: a fade, a move and a scale each (the last element only fades),
// looping back and forth so that they run for as long as the benchmark does.
void BM_EngineFrameWith100Tweens(benchmark::State& state) {
    BenchSupport::QuietSink::Install();
    Engine::World world;
    int made = 0;
    for (int i = 0; made < kTweens; ++i) {
        auto& object = world.CreateObject("Element" + std::to_string(i));
        auto& rect = object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::CanvasGroup>();
        auto loop = [](UIAnimation& tween) {
            tween.loopType = UIAnimation::LoopType::Reverse;
            tween.style = UIAnimation::Style::EaseOut;
            tween.Play();
            return 1;
        };
        made += loop(UIAnimation::Alpha(object, 0, 1, 0.3f));
        if (made < kTweens) made += loop(UIAnimation::PositionX(rect, 0, 100, 0.3f));
        if (made < kTweens) made += loop(UIAnimation::ScaleX(rect, 0, 1, 0.3f));
    }
    world.Step(kFrame);
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// The floor: the same eased interpolations written straight into the same kind of fields.
void BM_PlainInterpolationLoop(benchmark::State& state) {
    struct Field {
        float from = 0, to = 1, elapsed = 0, duration = 0.3f, value = 0;
    };
    std::vector<Field> fields(kTweens);
    for (auto _ : state) {
        for (Field& f : fields) {
            f.elapsed += kFrame;
            if (f.elapsed >= f.duration) {
                f.elapsed = 0;
                std::swap(f.from, f.to);
            }
            const float t = f.elapsed / f.duration, u = 1 - t;
            f.value = f.from + (f.to - f.from) * (1 - u * u * u);
        }
        benchmark::DoNotOptimize(fields.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}

BENCHMARK(BM_EngineFrameWith100Tweens);
BENCHMARK(BM_PlainInterpolationLoop);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Cpu, [](const auto& r) {
        r.Ratio("BM_EngineFrameWith100Tweens", "BM_PlainInterpolationLoop", "over the floor");
        if (const auto frame = r.Time("BM_EngineFrameWith100Tweens"))
            std::printf("share of a 16.7 ms frame: %.4f %% (%.2f us per frame)\n",
                        *frame / 1e9 / BenchSupport::kFrameSeconds * 100, *frame / 1e3);
    });
}
