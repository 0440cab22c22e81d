#pragma once
// A picture in memory that code can read, write and resize: width × height colours of four floats,
// row by row from the bottom row. Changes reach the drawing host when they are applied.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Pixel storage that is not written when it is made: whoever makes a picture writes every pixel
// anyway, and the first write to fresh memory is the expensive one (the system maps the pages
// then), which the threads of a scaling share instead of one thread doing it up front.
template <class T> struct UnwrittenAllocator : std::allocator<T> {
    using value_type = T;
    UnwrittenAllocator() = default;
    template <class U> UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <class U> struct rebind { using other = UnwrittenAllocator<U>; };
    template <class U> void construct(U*) noexcept {}
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};
using PixelBuffer = std::vector<Color, UnwrittenAllocator<Color>>;

enum class TextureFormat { ARGB32, RGBA32, RGBAFloat };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture : public Object {
public:
    // A size below 1 pixel becomes 1 (with a warning). Every pixel starts transparent black.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool hasMipmaps() const { return mipChain_; }
    FilterMode filterMode = FilterMode::Bilinear;

    // Row by row from the bottom row.
    const PixelBuffer& Pixels() const { return pixels_; }
    std::vector<Color> GetPixels() const { return {pixels_.begin(), pixels_.end()}; }
    // Refused (false, with a warning) unless there is exactly one colour per pixel.
    bool SetPixels(std::vector<Color> colors);
    Color GetPixel(int x, int y) const;       // clamped to the edges
    void SetPixel(int x, int y, Color color); // ignored outside the picture

    // New dimensions; the content becomes transparent black. Refused (false, with a warning)
    // for a size below 1 pixel.
    bool Resize(int width, int height);
    // New dimensions and their pixels at once; refused (false, with a warning, nothing changed)
    // for a size below 1 pixel or a colour count that does not match.
    bool Resize(int width, int height, PixelBuffer colors);
    // Hands the current pixels to the drawing host.
    void Apply() { appliedRevision_ = ++revision_; }
    // Whether changes are waiting for Apply, and how often it ran with changes.
    bool HasUnappliedChanges() const { return revision_ != appliedRevision_; }
    std::uint64_t Revision() const { return revision_; }

private:
    int width_ = 1, height_ = 1;
    TextureFormat format_;
    bool mipChain_;
    PixelBuffer pixels_;
    std::uint64_t revision_ = 0;
    std::uint64_t appliedRevision_ = 0;
};

} // namespace Engine
