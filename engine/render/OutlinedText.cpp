/*
 * Composes the nine placements of a text into one picture and keeps it for later frames. A call
 * hashes the glyph picture, the two packed colours and the placements relative to the first, then
 * looks for an entry that matches in full; on a miss it blends the placements in order on a float
 * canvas, converts that to pixels and stores it. The cache is shared by the whole process and is
 * emptied at once when either limit would be passed, which ends the references handed out before.
 */
#include "engine/render/OutlinedText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Engine {
namespace {

// Texts that change every frame (a timer) must not grow the cache for ever.
constexpr std::size_t kMostKept = 512;
// Counted over all kept pictures together: 16,777,216 pixels, or 64 MiB at four bytes each.
constexpr std::size_t kMostPixels = std::size_t{16} << 20;

struct Made {
    const Bitmap* glyphs;
    // Compared along with the address, so glyphs whose serial has changed miss their old entry.
    std::uint64_t serial;
    std::uint32_t text, outline;
    // Relative to the first placement's first pixel, so that a text moved by whole pixels
    // finds its picture again.
    OutlinedText::Placements placements;
    Bitmap picture;
    int left = 0, top = 0; // from the first placement's first pixel
};

struct Cache {
    std::unordered_multimap<std::uint64_t, std::unique_ptr<Made>> made; // by a hash of the rest
    std::size_t pixels = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Only narrows the search, since different texts may share a hash. Offsets are taken from the
// first placement, so moving all nine by the same whole pixels leaves the value unchanged.
std::uint64_t HashOf(const Bitmap& glyphs, std::uint32_t text, std::uint32_t outline,
                     const OutlinedText::Placements& placements) {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(&glyphs) ^ glyphs.serial * 0x9e3779b97f4a7c15ull;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    mix(text);
    mix(outline);
    for (const AxisSamples& p : placements) {
        mix(static_cast<std::uint64_t>(p.x0 - placements[0].x0) << 32 ^
            static_cast<std::uint32_t>(p.y0 - placements[0].y0));
        for (int c : p.columns)
            mix(static_cast<std::uint64_t>(c));
        for (int r : p.rows)
            mix(static_cast<std::uint64_t>(r) << 20);
    }
    return h;
}

// The kept offsets are already relative to the first placement while the new ones are in screen
// pixels, hence the subtraction on one side only.
bool SamePlacements(const OutlinedText::Placements& kept, const OutlinedText::Placements& now) {
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (kept[k].x0 != now[k].x0 - now[0].x0 || kept[k].y0 != now[k].y0 - now[0].y0 ||
            kept[k].columns != now[k].columns || kept[k].rows != now[k].rows)
            return false;
    }
    return true;
}

struct Straight {
    float r = 0, g = 0, b = 0, a = 0;
};

// A straight-alpha colour over another.
void Over(Straight& d, float r, float g, float b, float a) {
    // Half-opaque over half-opaque: keep is 0.25 and the new alpha 0.75, so the new colour weighs
    // two thirds and the old one a third. The caller skips texels of zero alpha, which keeps the
    // divisor above zero.
    const float keep = d.a * (1 - a);
    const float outA = a + keep;
    d.r = (r * a + d.r * keep) / outA;
    d.g = (g * a + d.g * keep) / outA;
    d.b = (b * a + d.b * keep) / outA;
    d.a = outA;
}

} // namespace

const Bitmap& OutlinedText::Of(const Bitmap& glyphs, const Placements& placements, const Color& text,
                               const Color& outline, int& left, int& top) {
    Cache& cache = TheCache();
    const std::uint32_t textPixel = PackColor(text), outlinePixel = PackColor(outline);
    const std::uint64_t hash = HashOf(glyphs, textPixel, outlinePixel, placements);
    const int originX = placements[0].x0, originY = placements[0].y0;
    for (auto [it, end] = cache.made.equal_range(hash); it != end; ++it) {
        const Made& m = *it->second;
        if (m.glyphs == &glyphs && m.serial == glyphs.serial && m.text == textPixel &&
            m.outline == outlinePixel && SamePlacements(m.placements, placements)) {
            left = originX + m.left;
            top = originY + m.top;
            return m.picture;
        }
    }
    auto made =
        std::make_unique<Made>(Made{&glyphs, glyphs.serial, textPixel, outlinePixel, placements, {}, 0, 0});
    // The bounds of all nine in screen pixels, ends exclusive. They must be taken before the
    // stored placements are made relative further down.
    int x0 = placements[0].x0, y0 = placements[0].y0, x1 = x0, y1 = y0;
    for (AxisSamples& p : made->placements) {
        x0 = std::min(x0, p.x0);
        y0 = std::min(y0, p.y0);
        x1 = std::max(x1, p.x0 + static_cast<int>(p.columns.size()));
        y1 = std::max(y1, p.y0 + static_cast<int>(p.rows.size()));
    }
    const int w = x1 - x0, h = y1 - y0;
    std::vector<Straight> canvas(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Tinted as the painter tints: each channel times a factor of 0..256, then shifted.
    const auto factor = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256); };
    for (std::size_t k = 0; k < placements.size(); ++k) {
        const AxisSamples& p = placements[k];
        const Color& tint = k + 1 < placements.size() ? outline : text;
        // A factor of 256 leaves a channel as it is (255 * 256 >> 8 is 255); a tint of 0.5 gives
        // 128 and turns 255 into 127.
        const std::uint32_t r = factor(tint.r), g = factor(tint.g), b = factor(tint.b), a = factor(tint.a);
        for (std::size_t row = 0; row < p.rows.size(); ++row) {
            const std::uint32_t* texels = glyphs.Row(p.rows[row]);
            Straight* out = canvas.data() +
                            (static_cast<std::size_t>(p.y0 - y0) + row) * static_cast<std::size_t>(w) +
                            (p.x0 - x0);
            for (std::size_t column = 0; column < p.columns.size(); ++column) {
                const std::uint32_t texel = texels[p.columns[column]];
                const std::uint32_t alpha = (texel >> 24) * a >> 8;
                if (alpha == 0) continue;
                Over(out[column], static_cast<float>((texel >> 16 & 255) * r >> 8) / 255,
                     static_cast<float>((texel >> 8 & 255) * g >> 8) / 255,
                     static_cast<float>((texel & 255) * b >> 8) / 255, static_cast<float>(alpha) / 255);
            }
        }
    }
    made->picture.Resize(w, h);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        const Straight& s = canvas[i];
        made->picture.pixels[i] = s.a <= 0 ? 0 : PackPixel(byte(s.r), byte(s.g), byte(s.b), byte(s.a));
    }
    for (AxisSamples& p : made->placements) {
        p.x0 -= originX;
        p.y0 -= originY;
    }
    made->left = x0 - originX;
    made->top = y0 - originY;
    left = x0;
    top = y0;
    const std::size_t pixels = made->picture.pixels.size();
    // Checked before the new picture goes in, so the reference returned below is not lost to the
    // clearing. A picture larger than the whole limit is still kept, until the next miss clears
    // it.
    if (cache.made.size() >= kMostKept || cache.pixels + pixels > kMostPixels) Clear();
    cache.pixels += pixels;
    return cache.made.emplace(hash, std::move(made))->second->picture;
}

void OutlinedText::Clear() {
    TheCache().made.clear();
    TheCache().pixels = 0;
}

} // namespace Engine
