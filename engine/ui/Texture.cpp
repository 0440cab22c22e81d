/*
 * Holds a picture as one flat array of colours and counts its changes. The constructor and both
 * resizes put their size through Usable, which keeps each side at least 1 and the array at width
 * times height entries. A successful change raises revision_, leaving it ahead of appliedRevision_
 * until Apply levels them.
 */
#include "engine/ui/Texture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace Engine {
namespace {
constexpr Color kClear{0, 0, 0, 0};

bool Usable(int width, int height) {
    if (width >= 1 && height >= 1) return true;
    Log::Warning("Texture: " + std::to_string(width) + " x " + std::to_string(height) +
                 " is not a picture size; it needs at least one pixel each way");
    return false;
}
} // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    if (Usable(width, height)) {
        width_ = width;
        height_ = height;
    }
    // The explicit colour matters: the buffer's allocator leaves elements made without a value
    // unwritten. After a refused size, the member defaults make this a 1 x 1 picture.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kClear);
}

bool Texture::SetPixels(std::vector<Color> colors) {
    if (colors.size() != pixels_.size()) {
        Log::Warning("Texture: " + std::to_string(colors.size()) + " colours given for " +
                     std::to_string(pixels_.size()) + " pixels; the picture is unchanged");
        return false;
    }
    // Copied, not moved: the allocators differ, so these are two distinct vector types.
    pixels_.assign(colors.begin(), colors.end());
    ++revision_;
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Row y starts at y * width_: in a picture 4 wide, (1, 2) is entry 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        color;
    ++revision_;
}

bool Texture::Resize(int width, int height) {
    if (!Usable(width, height)) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kClear);
    ++revision_;
    return true;
}

bool Texture::Resize(int width, int height, PixelBuffer colors) {
    if (!Usable(width, height)) return false;
    // Widened before multiplying, since a product such as 50000 x 50000 does not fit a 32-bit int.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (colors.size() != count) {
        Log::Warning("Texture: " + std::to_string(colors.size()) + " colours given for " +
                     std::to_string(count) + " pixels; the picture is unchanged");
        return false;
    }
    // Members change only once both checks have passed, so a refusal leaves size and pixels
    // matching.
    width_ = width;
    height_ = height;
    pixels_ = std::move(colors);
    ++revision_;
    return true;
}

} // namespace Engine
