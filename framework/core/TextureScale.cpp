#include "framework/core/TextureScale.h"

#include "engine/core/Log.h"
#include "engine/core/UsableCpus.h"
#include "engine/ui/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace Orsel {
namespace {

using Engine::Color;

// One scaling's working state: the source, the destination and the steps between them. Slices
// read the source and the steps and write disjoint rows of the destination.
struct Scaling {
    const Color* source;
    int w, h;   // source size
    int w2, h2; // destination size
    float ratioX, ratioY;
    Engine::PixelBuffer newColors; // each slice writes its rows first
    // Per destination column: the two source columns and the blend between them (bilinear).
    std::vector<int> x0, x1;
    std::vector<float> xLerp;
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void PointSlice(Scaling& s, TextureScale::ThreadData rows) {
    const std::size_t last = static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h) - 1;
    for (int y = rows.start; y < rows.end; ++y) {
        const float rowStart = std::floor(s.ratioY * static_cast<float>(y)) * static_cast<float>(s.w);
        Color* out = s.newColors.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w2);
        for (int x = 0; x < s.w2; ++x) {
            // Rounding may land one past the end for the last column of the last row.
            const auto index = static_cast<std::size_t>(rowStart + s.ratioX * static_cast<float>(x));
            out[x] = s.source[std::min(index, last)];
        }
    }
}

void BilinearSlice(Scaling& s, TextureScale::ThreadData rows) {
    for (int y = rows.start; y < rows.end; ++y) {
        const float fy = static_cast<float>(y) * s.ratioY;
        const int yFloor = std::min(static_cast<int>(fy), s.h - 1);
        const float yLerp = fy - static_cast<float>(yFloor);
        // A source one row high blends its only row with itself.
        const int yNext = std::min(yFloor + 1, s.h - 1);
        const Color* bottom = s.source + static_cast<std::size_t>(yFloor) * static_cast<std::size_t>(s.w);
        const Color* top = s.source + static_cast<std::size_t>(yNext) * static_cast<std::size_t>(s.w);
        Color* out = s.newColors.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w2);
        const int* x0 = s.x0.data();
        const int* x1 = s.x1.data();
        const float* xLerp = s.xLerp.data();
        for (int x = 0; x < s.w2; ++x) {
            const Color near = Lerp(bottom[x0[x]], bottom[x1[x]], xLerp[x]);
            const Color far = Lerp(top[x0[x]], top[x1[x]], xLerp[x]);
            out[x] = Lerp(near, far, yLerp);
        }
    }
}

// The step between destination pixels in source pixels, so that the last destination pixel
// lands on the last source pixel. A source one pixel across has no step: dividing by its size
// minus one would make it infinite.
float BilinearRatio(int sourceSize, int newSize) {
    if (sourceSize <= 1) return 0;
    return 1.0f / (static_cast<float>(newSize) / static_cast<float>(sourceSize - 1));
}

void ThreadedScale(Engine::Texture& tex, int newWidth, int newHeight, bool useBilinear, unsigned maxThreads) {
    if (newWidth < 1 || newHeight < 1) {
        Engine::Log::Warning("TextureScale: cannot scale to " + std::to_string(newWidth) + " x " +
                             std::to_string(newHeight) + "; the texture is unchanged");
        return;
    }
    Scaling s{tex.Pixels().data(), tex.width(), tex.height(), newWidth, newHeight, 0, 0, {}, {}, {}, {}};
    s.newColors.resize(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    if (useBilinear) {
        s.ratioX = BilinearRatio(s.w, newWidth);
        s.ratioY = BilinearRatio(s.h, newHeight);
        s.x0.resize(static_cast<std::size_t>(newWidth));
        s.x1.resize(static_cast<std::size_t>(newWidth));
        s.xLerp.resize(static_cast<std::size_t>(newWidth));
        for (int x = 0; x < newWidth; ++x) {
            const float fx = static_cast<float>(x) * s.ratioX;
            const int xFloor = std::min(static_cast<int>(fx), s.w - 1);
            s.x0[static_cast<std::size_t>(x)] = xFloor;
            s.x1[static_cast<std::size_t>(x)] = std::min(xFloor + 1, s.w - 1);
            s.xLerp[static_cast<std::size_t>(x)] = fx - static_cast<float>(xFloor);
        }
    } else {
        s.ratioX = static_cast<float>(s.w) / static_cast<float>(newWidth);
        s.ratioY = static_cast<float>(s.h) / static_cast<float>(newHeight);
    }
    auto run = [&s, useBilinear](TextureScale::ThreadData rows) {
        if (useBilinear)
            BilinearSlice(s, rows);
        else
            PointSlice(s, rows);
    };

    const unsigned cores = TextureScale::SliceCount(newHeight, maxThreads);
    const int slice = newHeight / static_cast<int>(cores);
    std::vector<std::thread> helpers;
    helpers.reserve(cores - 1);
    try {
        for (unsigned i = 0; i + 1 < cores; ++i) {
            const int start = slice * static_cast<int>(i);
            helpers.emplace_back(run, TextureScale::ThreadData{start, start + slice});
        }
    } catch (const std::system_error& e) {
        // No thread to be had: the calling thread takes the rows that found none.
        Engine::Log::Warning(std::string("TextureScale: fewer threads than slices: ") + e.what());
    }
    const int calledRows = slice * static_cast<int>(helpers.size());
    run(TextureScale::ThreadData{calledRows, newHeight});
    for (std::thread& helper : helpers)
        helper.join(); // sleeps until the slice is done
    tex.Resize(newWidth, newHeight, std::move(s.newColors));
    tex.Apply();
}

} // namespace

unsigned TextureScale::SliceCount(int newHeight, unsigned maxThreads) {
    unsigned cores = Engine::UsableCpuCount();
    if (maxThreads > 0) cores = std::min(cores, maxThreads);
    return std::max(1u, std::min(cores, static_cast<unsigned>(std::max(newHeight, 1))));
}

void TextureScale::Point(Engine::Texture& tex, int newWidth, int newHeight) {
    Point(tex, newWidth, newHeight, 0);
}
void TextureScale::Bilinear(Engine::Texture& tex, int newWidth, int newHeight) {
    Bilinear(tex, newWidth, newHeight, 0);
}
void TextureScale::Point(Engine::Texture& tex, int newWidth, int newHeight, unsigned maxThreads) {
    ThreadedScale(tex, newWidth, newHeight, false, maxThreads);
}
void TextureScale::Bilinear(Engine::Texture& tex, int newWidth, int newHeight, unsigned maxThreads) {
    ThreadedScale(tex, newWidth, newHeight, true, maxThreads);
}

} // namespace Orsel
