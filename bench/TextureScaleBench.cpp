// Bilinear texture scaling of a 2048 × 2048 float RGBA picture down to 1024 × 1024 and up to
// 4096 × 4096, against stb_image_resize's triangle filter on the same float pixels (Debian's
// libstb build) and, for the downscale, also against its box filter, on one thread and on every core. The
// floor is making the destination, writing it once and dropping the source: a copy into a new
// destination-sized buffer, on one thread. Real time, since the scaler's work is on several threads.
//
// Both sides get a fresh source for each run, make a new destination of the new size and drop
// the source, as resizing a picture does: the scaler inside the call, the stb side around it
// with an uninitialised buffer (stb writes every pixel). On this machine the first write to fresh memory is a
// large part of the cost (about 200 ms for the 256 MB of a 4096 × 4096 picture on one thread), and it is
// there on both sides.
#include "bench/support/RatioReporter.h"
#include "engine/core/UsableCpus.h"
#include "engine/ui/Texture.h"
#include "framework/core/TextureScale.h"

#include <benchmark/benchmark.h>
#include <stb_image_resize.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSource = 2048;

const Engine::PixelBuffer& SourcePixels() {
    static const Engine::PixelBuffer pixels = [] {
        Engine::PixelBuffer p(static_cast<std::size_t>(kSource) * kSource);
        for (int y = 0; y < kSource; ++y)
            for (int x = 0; x < kSource; ++x)
                p[static_cast<std::size_t>(y) * kSource + static_cast<std::size_t>(x)] =
                    Engine::Color{static_cast<float>(x % 251) / 251.0f, static_cast<float>(y % 241) / 241.0f,
                                  static_cast<float>((x * y) % 239) / 239.0f, 1.0f};
        return p;
    }();
    return pixels;
}

unsigned Cores() { return Engine::UsableCpuCount(); }

// args: destination size, threads (0: every core)
void BM_TextureScaleBilinear(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const unsigned threads = static_cast<unsigned>(state.range(1));
    Engine::Texture texture(kSource, kSource);
    for (auto _ : state) {
        state.PauseTiming();
        texture.Resize(kSource, kSource, SourcePixels());
        state.ResumeTiming();
        Orsel::TextureScale::Bilinear(texture, size, size, threads);
        benchmark::DoNotOptimize(texture.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

// stb's resize with one of its filters. For the 2x downscale the box filter is the closer match:
// it averages the 2 x 2 source pixels under each destination pixel, as bilinear sampling at the
// destination's centres does, where the triangle filter reads a 4 x 4 neighbourhood.
template <stbir_filter Filter> void StbResize(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    std::unique_ptr<Engine::PixelBuffer> source;
    std::unique_ptr<float[]> picture; // the last result, dropped with the next source
    for (auto _ : state) {
        state.PauseTiming();
        picture.reset();
        source = std::make_unique<Engine::PixelBuffer>(SourcePixels());
        state.ResumeTiming();
        std::unique_ptr<float[]> out(new float[count * 4]);
        const int ok = stbir_resize_float_generic(&source->front().r, kSource, kSource, 0, out.get(), size,
                                                  size, 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                                  Filter, STBIR_COLORSPACE_LINEAR, nullptr);
        if (!ok) state.SkipWithError("stb refused the resize");
        source.reset(); // the picture now has its new pixels only, as the scaled texture has
        picture = std::move(out);
        benchmark::DoNotOptimize(picture.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void BM_StbTriangle(benchmark::State& state) { StbResize<STBIR_FILTER_TRIANGLE>(state); }
void BM_StbBox(benchmark::State& state) { StbResize<STBIR_FILTER_BOX>(state); }

// The floor, on one thread: a new destination-sized picture with every pixel written once, and
// the source dropped.
void BM_CopyFloor(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(0));
    const Engine::PixelBuffer from(count, Engine::Color{0.5f, 0.5f, 0.5f, 1});
    std::unique_ptr<Engine::PixelBuffer> source, picture;
    for (auto _ : state) {
        state.PauseTiming();
        picture.reset();
        source = std::make_unique<Engine::PixelBuffer>(SourcePixels());
        state.ResumeTiming();
        auto to = std::make_unique<Engine::PixelBuffer>(count);
        std::memcpy(to->data(), from.data(), count * sizeof(Engine::Color));
        source.reset();
        picture = std::move(to);
        benchmark::DoNotOptimize(picture->data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b, bool threads) {
    for (int size : {1024, 4096}) {
        if (threads) {
            b->Args({size, 1});
            b->Args({size, 0});
        } else {
            b->Args({size});
        }
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_TextureScaleBilinear)->Apply([](auto* b) { Sizes(b, true); });
BENCHMARK(BM_StbTriangle)->Apply([](auto* b) { Sizes(b, false); });
BENCHMARK(BM_StbBox)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFloor)->Apply([](auto* b) { Sizes(b, false); });

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, BenchSupport::Clock::Real, [](const auto& r) {
        for (const std::string size : {"1024", "4096"}) {
            const std::string one = "BM_TextureScaleBilinear/" + size + "/1/real_time";
            const std::string all = "BM_TextureScaleBilinear/" + size + "/0/real_time";
            const std::string stb = "BM_StbTriangle/" + size + "/real_time";
            const std::string floor = "BM_CopyFloor/" + size + "/real_time";
            r.Ratio(one, stb, "one thread, target < 1");
            r.Ratio(one, "BM_StbBox/" + size + "/real_time", "one thread against the box filter, target < 1");
            r.Ratio(all, stb, "every core");
            r.Ratio(one, all, ("speed-up on " + std::to_string(Cores()) + " cores").c_str());
            r.Ratio(one, floor, "one thread over the floor");
            r.Ratio(all, floor, "every core over the floor");
        }
    });
}
