#pragma once
// Fills and picture blits into a bitmap through an affine map from a rectangle's own units to
// pixels, clipped to a pixel rectangle (the scroll views' viewports narrow it).
#include "engine/render/Affine2.h"
#include "engine/render/Bitmap.h"

#include <vector>

namespace Engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const;
};

// Where an unturned blit lands and what it reads: its first pixel column and row, and the picture
// column and row read at each of its pixel columns and rows.
struct AxisSamples {
    int x0 = 0, y0 = 0;
    std::vector<int> columns, rows;
};

class Painter {
public:
    explicit Painter(Bitmap& target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The target as drawn so far (its size, for maps; a clear still pending is not in its pixels).
    const Bitmap& target() const { return target_; }
    const PixelRect& clip() const { return clip_; }
    void SetClip(const PixelRect& clip);
    // The pixels that `rect` covers under `map`, within the clip.
    PixelRect Bounds(const Affine2& map, const Rect& rect) const;

    // Fills the whole target with `pixel`, as Bitmap::Fill does, once anything else is drawn or
    // the painter goes: when the first thing drawn is an opaque picture over the whole target
    // (a full-screen background) the fill is left out, since none of it would show.
    void Clear(std::uint32_t pixel);
    // How Draw() samples `picture` over `rect` under an unturned `map`: the first pixel column and
    // row it covers (whatever the clip and the target's edges), and the picture column and row
    // that each of its columns and rows reads. False for a turned map.
    bool SampleAxis(const Affine2& map, const Rect& rect, const Bitmap& picture, AxisSamples& out) const;
    // Blends a solid colour over the mapped rectangle.
    void Fill(const Affine2& map, const Rect& rect, const Color& color);
    // Draws `picture` stretched over the mapped rectangle, each pixel multiplied by `tint`. The
    // picture's rows run top to bottom on screen whatever the map's orientation of y.
    void Draw(const Affine2& map, const Rect& rect, const Bitmap& picture, const Color& tint);

private:
    // The pixels that `rect` covers under `map` within the target, whatever the clip.
    PixelRect Cover(const Affine2& map, const Rect& rect) const;
    void ClearNow();

    Bitmap& target_;
    PixelRect clip_;
    bool clearPending_ = false;
    std::uint32_t clearPixel_ = 0;
};

// Blends `src` (straight alpha, already tinted) over `dst`.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    const std::uint32_t ia = 255 - a;
    const std::uint32_t rb = ((src & 0xff00ff) * a + (dst & 0xff00ff) * ia + 0x800080) >> 8 & 0xff00ff;
    const std::uint32_t g = ((src & 0x00ff00) * a + (dst & 0x00ff00) * ia + 0x008000) >> 8 & 0x00ff00;
    const std::uint32_t da = dst >> 24;
    const std::uint32_t outA = a + (da * ia + 127) / 255;
    return outA << 24 | rb | g;
}

} // namespace Engine
