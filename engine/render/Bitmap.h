#pragma once
// A picture in memory: 32-bit pixels 0xAARRGGBB, rows top to bottom, straight (not premultiplied)
// alpha. The renderer draws into one and the desktop host hands it to the window as it is.
#include "engine/math/Vector.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

constexpr std::uint32_t PackPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}
std::uint32_t PackColor(const Color& color);
Color UnpackPixel(std::uint32_t pixel);

// Every bitmap, copy and resize gets a new `serial`, so that the painter can keep prepared forms
// of a picture (tinted, its rows cut into opaque and blended runs) and know them for that picture:
// a picture's address alone may come back for another picture once the first is freed. A picture
// that is changed in place after it was drawn is given a new serial with `Changed()`.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint64_t serial = NextSerial();

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0);
    Bitmap(const Bitmap& other) : width(other.width), height(other.height), pixels(other.pixels) {}
    Bitmap(Bitmap&& other) noexcept
        : width(other.width), height(other.height), pixels(std::move(other.pixels)) {
        other.Changed();
    }
    Bitmap& operator=(const Bitmap& other);
    Bitmap& operator=(Bitmap&& other) noexcept;
    void Changed() { serial = NextSerial(); }
    void Resize(int w, int h);
    void Fill(std::uint32_t pixel);
    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

private:
    static std::uint64_t NextSerial();
};

} // namespace Engine
