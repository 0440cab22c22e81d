/*
 * Converts colours between floats and packed pixels, and keeps a bitmap's size, storage and serial
 * in step. Assignment from another bitmap, resizing and filling all go through Changed(), which
 * takes a fresh number from one process-wide counter.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cwchar>

namespace Engine {
namespace {
// Clamped first, so the cast cannot wrap; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
} // namespace

std::uint32_t PackColor(const Color& c) {
    return PackPixel(Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

Color UnpackPixel(std::uint32_t p) {
    return Color{float(p >> 16 & 255) / 255, float(p >> 8 & 255) / 255, float(p & 255) / 255,
                 float(p >> 24) / 255};
}

std::uint64_t Bitmap::NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: serials need only be unique, even across threads.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Bitmap::Bitmap(int w, int h, std::uint32_t fill) { Resize(w, h), Fill(fill); }

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        width = other.width, height = other.height, pixels = other.pixels;
        Changed();
    }
    return *this;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        width = other.width, height = other.height, pixels = std::move(other.pixels);
        Changed();
        // The source has lost its pixels, so its old serial must not stand for them either.
        other.Changed();
    }
    return *this;
}

void Bitmap::Resize(int w, int h) {
    Changed();
    width = std::max(0, w);
    height = std::max(0, h);
    // Old pixels keep their index, not their x and y, so a new width shifts the rows; added pixels
    // are zero.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void Bitmap::Fill(std::uint32_t pixel) {
    Changed();
    // The C library's wide fill is written for each processor (wider stores than the compiler's
    // vector form of the loop at -O2); wchar_t is 32 bits on Linux and Android.
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
        // An empty vector's data() may be null, which wmemset must not be given.
        if (!pixels.empty())
            std::wmemset(reinterpret_cast<wchar_t*>(pixels.data()), static_cast<wchar_t>(pixel),
                         pixels.size());
    } else {
        std::fill(pixels.begin(), pixels.end(), pixel);
    }
}

} // namespace Engine
