#pragma once
// A picture in memory: 32-bit pixels 0xAARRGGBB, rows top to bottom, straight (not premultiplied)
// alpha. The renderer draws into one and the desktop host hands it to the window as it is.
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

constexpr std::uint32_t PackPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}
std::uint32_t PackColor(const Color& color);
Color UnpackPixel(std::uint32_t pixel);

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0);
    void Resize(int w, int h);
    void Fill(std::uint32_t pixel);
    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

} // namespace Engine
