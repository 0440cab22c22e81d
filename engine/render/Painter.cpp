#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

struct Tint {
    std::uint32_t r, g, b, a; // 0..256
    explicit Tint(const Color& c) : r(Scale(c.r)), g(Scale(c.g)), b(Scale(c.b)), a(Scale(c.a)) {}
    static std::uint32_t Scale(float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256);
    }
    bool Identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
    std::uint32_t Apply(std::uint32_t p) const {
        return ((p >> 24) * a >> 8) << 24 | ((p >> 16 & 255) * r >> 8) << 16 |
               ((p >> 8 & 255) * g >> 8) << 8 | ((p & 255) * b >> 8);
    }
};

// Blend() without branches, so that the compiler turns a loop of it into vector code (4 pixels a
// step with SSE2 or NEON): the blended value is worked out for every pixel and the fully opaque
// and fully clear ones are chosen by mask. The division by 255 is
// the exact shift form, (x + 1 + (x >> 8)) >> 8, for x up to 65,152 here.
inline std::uint32_t BlendNoBranch(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t a = s >> 24, ia = 255 - a;
    const std::uint32_t rb = ((s & 0xff00ff) * a + (d & 0xff00ff) * ia + 0x800080) >> 8 & 0xff00ff;
    const std::uint32_t g = ((s & 0x00ff00) * a + (d & 0x00ff00) * ia + 0x008000) >> 8 & 0x00ff00;
    const std::uint32_t x = (d >> 24) * ia + 127;
    const std::uint32_t mixed = (a + ((x + 1 + (x >> 8)) >> 8)) << 24 | rb | g;
    return a == 255 ? s : a == 0 ? d : mixed;
}

// A picture's row over `dst`, every pixel blended, in vector form: for rows of a half-transparent
// picture (a stick's disc, a panel's shadow), where most pixels need the blend anyway.
void BlendRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n) {
    for (int i = 0; i < n; ++i)
        dst[i] = BlendNoBranch(dst[i], src[i]);
}

// A picture's row over `dst`, a branch per pixel: in the rows that are neither wholly opaque
// nor wholly clear (a shape's outline) most pixels still are one or the other, and writing only
// what changes measured faster than blending every pixel in vector form.
void BlendRowSparse(std::uint32_t* dst, const std::uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = src[i] >> 24;
        if (a == 0) continue;
        dst[i] = a == 255 ? src[i] : Blend(dst[i], src[i]);
    }
}

void BlendColour(std::uint32_t* dst, std::uint32_t src, int n) {
    for (int i = 0; i < n; ++i)
        dst[i] = BlendNoBranch(dst[i], src);
}

} // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Painter::Painter(Bitmap& target) : target_(target), clip_{0, 0, target.width, target.height} {}

void Painter::SetClip(const PixelRect& clip) {
    clip_ = clip.Intersect({0, 0, target_.width, target_.height});
}

PixelRect Painter::Bounds(const Affine2& map, const Rect& rect) const {
    const Vector2 corners[4] = {map.Apply({rect.x, rect.y}), map.Apply({rect.x + rect.width, rect.y}),
                                map.Apply({rect.x, rect.y + rect.height}),
                                map.Apply({rect.x + rect.width, rect.y + rect.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Pixel centres inside the rectangle: a pixel is covered when its centre is.
    const auto lo = [](float v) { return static_cast<int>(std::ceil(std::clamp(v - 0.5f, -1e6f, 1e6f))); };
    const PixelRect r{lo(minX), lo(minY), lo(maxX), lo(maxY)};
    return r.Intersect(clip_);
}

void Painter::Fill(const Affine2& map, const Rect& rect, const Color& color) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    const PixelRect box = Bounds(map, rect);
    if (box.Empty()) return;
    const std::uint32_t src = PackColor(color);
    const bool opaque = (src >> 24) == 255;
    if (map.AxisAligned()) {
        for (int y = box.y0; y < box.y1; ++y) {
            std::uint32_t* row = target_.Row(y);
            if (opaque)
                std::fill(row + box.x0, row + box.x1, src);
            else
                BlendColour(row + box.x0, src, box.x1 - box.x0);
        }
        return;
    }
    const Affine2 inv = map.Inverse();
    for (int y = box.y0; y < box.y1; ++y) {
        std::uint32_t* row = target_.Row(y);
        for (int x = box.x0; x < box.x1; ++x) {
            const Vector2 p = inv.Apply({x + 0.5f, y + 0.5f});
            if (p.x >= rect.x && p.x < rect.x + rect.width && p.y >= rect.y && p.y < rect.y + rect.height)
                row[x] = Blend(row[x], src);
        }
    }
}

void Painter::Draw(const Affine2& map, const Rect& rect, const Bitmap& picture, const Color& tintColor) {
    if (rect.width <= 0 || rect.height <= 0 || picture.Empty() || tintColor.a <= 0) return;
    const PixelRect box = Bounds(map, rect);
    if (box.Empty()) return;
    const Tint tint(tintColor);
    const bool identity = tint.Identity();
    const Affine2 inv = map.Inverse();
    // Local y grows upwards when the map flips (the canvas), and the picture's first row is its top.
    const bool yUp = map.Determinant() < 0;
    const float su = picture.width / rect.width, sv = picture.height / rect.height;
    if (map.AxisAligned()) {
        // Unturned pictures (nearly all of them): the picture column of each screen column and
        // the picture row of each screen row are worked out once. The columns' list outlives
        // the painter (hosts make one a frame), so that a frame's blits allocate nothing.
        thread_local std::vector<int> columnsOf;
        thread_local std::vector<std::uint32_t> line; // one row of the picture, read and tinted
        columnsOf.resize(static_cast<std::size_t>(box.x1 - box.x0));
        line.resize(columnsOf.size());
        for (int x = box.x0; x < box.x1; ++x) {
            const float lx = inv.a * (x + 0.5f) + inv.e - rect.x;
            columnsOf[static_cast<std::size_t>(x - box.x0)] =
                std::clamp(static_cast<int>(lx * su), 0, picture.width - 1);
        }
        const int n = box.x1 - box.x0;
        const int* u = columnsOf.data();
        // A picture drawn at its own size in x (most of the UI) reads its rows as they are.
        bool direct = identity;
        for (int i = 1; i < n && direct; ++i)
            direct = u[i] == u[0] + i;
        const std::uint32_t* texels = line.data();
        int lineOf = -1; // the picture row `line` holds; an enlarged picture repeats rows
        enum class RowKind { Opaque, Clear, Mixed, Translucent } kind = RowKind::Mixed;
        for (int y = box.y0; y < box.y1; ++y) {
            const float ly = inv.d * (y + 0.5f) + inv.f - rect.y;
            int v = std::clamp(static_cast<int>(ly * sv), 0, picture.height - 1);
            if (yUp) v = picture.height - 1 - v;
            if (v != lineOf) {
                const std::uint32_t* src = picture.Row(v);
                if (direct) {
                    texels = src + u[0];
                } else {
                    std::uint32_t* read = line.data();
                    for (int i = 0; i < n; ++i)
                        read[i] = src[u[i]];
                    if (!identity)
                        for (int i = 0; i < n; ++i)
                            read[i] = tint.Apply(read[i]);
                }
                // Whole rows that are opaque (a picture's inside) or clear (around a shape) are
                // a copy or nothing; only the others are blended pixel by pixel.
                std::uint32_t all = 0xff000000u, any = 0;
                int partial = 0; // pixels neither clear nor opaque
                for (int i = 0; i < n; ++i) {
                    all &= texels[i];
                    any |= texels[i];
                    const std::uint32_t a = texels[i] >> 24;
                    partial += a != 0 && a != 255;
                }
                kind = (all >> 24) == 255 ? RowKind::Opaque
                       : (any >> 24) == 0 ? RowKind::Clear
                       : partial * 4 > n  ? RowKind::Translucent
                                          : RowKind::Mixed;
                lineOf = v;
            }
            std::uint32_t* row = target_.Row(y) + box.x0;
            if (kind == RowKind::Opaque)
                std::copy(texels, texels + n, row);
            else if (kind == RowKind::Mixed)
                BlendRowSparse(row, texels, n);
            else if (kind == RowKind::Translucent)
                BlendRow(row, texels, n);
        }
        return;
    }
    for (int y = box.y0; y < box.y1; ++y) {
        std::uint32_t* row = target_.Row(y);
        Vector2 p = inv.Apply({box.x0 + 0.5f, y + 0.5f});
        for (int x = box.x0; x < box.x1; ++x, p.x += inv.a, p.y += inv.b) {
            const float lx = p.x - rect.x, ly = p.y - rect.y;
            if (lx < 0 || ly < 0 || lx >= rect.width || ly >= rect.height) continue;
            const int u = std::min(picture.width - 1, static_cast<int>(lx * su));
            int v = static_cast<int>(ly * sv);
            v = std::min(picture.height - 1, yUp ? picture.height - 1 - v : v);
            const std::uint32_t texel = picture.At(u, v);
            row[x] = Blend(row[x], identity ? texel : tint.Apply(texel));
        }
    }
}

} // namespace Engine
