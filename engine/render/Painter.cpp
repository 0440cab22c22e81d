#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// BlendNoBranch() on four pixels at once in 16-bit lanes (the compiler's own vector form of it
// multiplies in 32-bit lanes, which SSE2 has no instruction for): each channel's sum
// s * a + d * (255 - a) + 128 is at most 65,153, so it fits a lane, and the alpha's exact
// division by 255 fits one too. Same results, bit for bit.
inline __m128i Blend4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const auto half = [&](__m128i s16, __m128i d16) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
        const __m128i under = _mm_mullo_epi16(d16, ia);
        const __m128i colour = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a), under), _mm_set1_epi16(128)), 8);
        const __m128i x = _mm_add_epi16(under, _mm_set1_epi16(127));
        const __m128i alpha = _mm_add_epi16(
            a, _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8));
        return _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, colour));
    };
    const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i sa = _mm_srli_epi32(s, 24);
    const __m128i opaque = _mm_cmpeq_epi32(sa, _mm_set1_epi32(255)), clear = _mm_cmpeq_epi32(sa, zero);
    const __m128i chosen = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, chosen));
}
#endif

// A picture's row over `dst`, every pixel blended, in vector form: for rows of a half-transparent
// picture (a stick's disc, a panel's shadow), where most pixels need the blend anyway. Elsewhere
// than x86-64 the compiler vectorises the plain loop (NEON on arm64).
void BlendRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(
            out, Blend4(_mm_loadu_si128(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
    }
#endif
    for (; i < n; ++i)
        dst[i] = BlendNoBranch(dst[i], src[i]);
}

// A stretch of a picture's row that is not clear: copied when wholly opaque, else blended.
struct Run {
    int start, length;
    bool opaque;
};

// Cuts a row of texels into runs. Short opaque stretches and short clear gaps go into the blended
// run around them (the blend keeps an opaque texel and the pixel under a clear one), so the runs
// are long enough for the vector loops; clear stretches are skipped whole.
void CutIntoRuns(const std::uint32_t* t, int n, std::vector<Run>& out) {
    constexpr int kShortestCopy = 8, kShortestGap = 8;
    const auto alpha = [t](int i) { return t[i] >> 24; };
    int i = 0;
    while (i < n) {
        while (i < n && alpha(i) == 0)
            ++i;
        if (i == n) break;
        int j = i;
        while (j < n && alpha(j) == 255)
            ++j;
        if (j - i >= kShortestCopy || j == n) {
            out.push_back({i, j - i, true});
            i = j;
            continue;
        }
        int k = j;
        while (k < n) {
            const std::uint32_t a = alpha(k);
            if (a != 0 && a != 255) {
                ++k;
                continue;
            }
            int m = k;
            while (m < n && alpha(m) == a)
                ++m;
            const bool endsRun = a == 0 ? (m - k >= kShortestGap || m == n) : m - k >= kShortestCopy;
            if (endsRun) break;
            k = m;
        }
        // Rounded up to whole steps of the four-pixel blend where the row allows: the blend is
        // right for a texel of any alpha, so the pixels taken in need no other treatment.
        k = std::min(n, i + (k - i + 3) / 4 * 4);
        out.push_back({i, k - i, false});
        i = k;
    }
}

// The runs [runs, last) of a picture row held in `src`, for the picture columns [u0, u0 + n),
// over the pixels `dst` (the first of them at column u0).
void ApplyRuns(std::uint32_t* dst, const std::uint32_t* src, const Run* runs, const Run* last, int u0,
               int n) {
    const int u1 = u0 + n;
    for (; runs != last; ++runs) {
        const int s = std::max(runs->start, u0), e = std::min(runs->start + runs->length, u1);
        if (s >= e) continue;
        if (runs->opaque)
            std::copy(src + s, src + e, dst + (s - u0));
        else
            BlendRow(dst + (s - u0), src + s, e - s);
    }
}

// What was kept beyond the budget is dropped at the next picture prepared (never while one is
// being drawn).
thread_local std::size_t keptSize = 0;

// A picture drawn scaled across (a background stretched over the screen, the weapon in hand):
// its rows as gathered for one list of picture columns, each cut into runs the first time a
// frame shows it, so that a picture drawn at the same place and size again only copies and blends.
struct ScaledForm {
    std::vector<int> columns;          // the picture column of each screen column
    std::vector<std::uint32_t> pixels; // picture row v gathered at [v * n, (v + 1) * n)
    std::vector<std::vector<Run>> runs;
    std::vector<char> ready;
    std::uint64_t lastUse = 0;
};

// A picture as the painter draws it with one tint: tinted once (not kept when the tint changes
// nothing), each row cut into runs, and its last few scaled forms. Kept per thread, by picture,
// serial and tint, within a budget of memory that, once passed, starts the keeping over.
struct Prepared {
    std::vector<std::uint32_t> pixels; // the tinted picture; empty: the picture's own pixels
    std::vector<Run> runs;
    std::vector<std::size_t> rowRuns; // the runs of row v: [rowRuns[v], rowRuns[v + 1])
    std::vector<ScaledForm> scaled;   // at most kScaledForms, the least recently used replaced
    static constexpr std::size_t kScaledForms = 4;
    const std::uint32_t* Row(const Bitmap& picture, int v) const {
        return pixels.empty() ? picture.Row(v) : pixels.data() + static_cast<std::size_t>(v) * picture.width;
    }
    ScaledForm& ScaledFor(const int* columns, int n, int height) {
        thread_local std::uint64_t uses = 0;
        ++uses;
        ScaledForm* oldest = nullptr;
        for (ScaledForm& form : scaled) {
            if (form.columns.size() == static_cast<std::size_t>(n) &&
                std::equal(columns, columns + n, form.columns.begin())) {
                form.lastUse = uses;
                return form;
            }
            if (!oldest || form.lastUse < oldest->lastUse) oldest = &form;
        }
        ScaledForm& form = scaled.size() < kScaledForms ? scaled.emplace_back() : *oldest;
        const std::size_t before = form.pixels.capacity();
        form.columns.assign(columns, columns + n);
        form.pixels.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(height));
        form.runs.resize(static_cast<std::size_t>(height));
        form.ready.assign(static_cast<std::size_t>(height), 0);
        form.lastUse = uses;
        keptSize += form.pixels.capacity() - before;
        return form;
    }
};

struct PreparedKey {
    const Bitmap* picture;
    std::uint64_t serial, tint;
    bool operator==(const PreparedKey&) const = default;
};
struct PreparedKeyHash {
    std::size_t operator()(const PreparedKey& k) const {
        return std::hash<const void*>()(k.picture) ^
               std::hash<std::uint64_t>()(k.serial * 0x9e3779b97f4a7c15ull ^ k.tint);
    }
};

Prepared& PreparedOf(const Bitmap& picture, const Tint& tint) {
    constexpr std::size_t kBudget = std::size_t{16} << 20; // texels and runs kept, per thread
    thread_local std::unordered_map<PreparedKey, std::unique_ptr<Prepared>, PreparedKeyHash> kept;
    const PreparedKey key{&picture, picture.serial,
                          std::uint64_t{tint.r} << 48 | std::uint64_t{tint.g} << 32 |
                              std::uint64_t{tint.b} << 16 | tint.a};
    auto it = kept.find(key);
    if (it != kept.end()) {
        if (keptSize <= kBudget) return *it->second;
        kept.clear(); // the scaled forms went over the budget
        keptSize = 0;
    }
    auto prepared = std::make_unique<Prepared>();
    if (!tint.Identity()) {
        prepared->pixels.resize(picture.pixels.size());
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            prepared->pixels[i] = tint.Apply(picture.pixels[i]);
    }
    prepared->rowRuns.reserve(static_cast<std::size_t>(picture.height) + 1);
    for (int v = 0; v < picture.height; ++v) {
        prepared->rowRuns.push_back(prepared->runs.size());
        CutIntoRuns(prepared->Row(picture, v), picture.width, prepared->runs);
    }
    prepared->rowRuns.push_back(prepared->runs.size());
    const std::size_t size =
        prepared->pixels.size() + prepared->runs.size() * 3 + prepared->rowRuns.size() * 2;
    if (keptSize + size > kBudget) {
        kept.clear();
        keptSize = 0;
    }
    keptSize += size;
    return *kept.emplace(key, std::move(prepared)).first->second;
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
    return Cover(map, rect).Intersect(clip_);
}

PixelRect Painter::Cover(const Affine2& map, const Rect& rect) const {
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
    return r.Intersect({0, 0, target_.width, target_.height});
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
        // the picture row of each screen row are worked out once. The lists outlive the painter
        // (hosts make one a frame), so that a frame's blits allocate nothing.
        // The columns are those of the whole picture across the target, not only of the clip,
        // so that a picture drawn in bands of columns (the weapon over the level view's bands)
        // keeps one scaled form for all of them.
        const PixelRect cover = Cover(map, rect);
        thread_local std::vector<int> columnsOf;
        columnsOf.resize(static_cast<std::size_t>(cover.x1 - cover.x0));
        for (int x = cover.x0; x < cover.x1; ++x) {
            const float lx = inv.a * (x + 0.5f) + inv.e - rect.x;
            columnsOf[static_cast<std::size_t>(x - cover.x0)] =
                std::clamp(static_cast<int>(lx * su), 0, picture.width - 1);
        }
        const int wide = cover.x1 - cover.x0, n = box.x1 - box.x0, skip = box.x0 - cover.x0;
        const int* u = columnsOf.data();
        Prepared& prepared = PreparedOf(picture, tint);
        // A picture drawn at its own size in x (most of the UI) reads its prepared rows as they
        // are, run by run; a scaled one reads the rows of its scaled form.
        bool direct = true;
        for (int i = 1; i < wide && direct; ++i)
            direct = u[i] == u[0] + i;
        ScaledForm* form = direct ? nullptr : &prepared.ScaledFor(u, wide, picture.height);
        for (int y = box.y0; y < box.y1; ++y) {
            const float ly = inv.d * (y + 0.5f) + inv.f - rect.y;
            int v = std::clamp(static_cast<int>(ly * sv), 0, picture.height - 1);
            if (yUp) v = picture.height - 1 - v;
            std::uint32_t* row = target_.Row(y) + box.x0;
            const std::uint32_t* src = prepared.Row(picture, v);
            const auto at = static_cast<std::size_t>(v);
            if (!form) {
                const Run* runs = prepared.runs.data() + prepared.rowRuns[at];
                ApplyRuns(row, src, runs, prepared.runs.data() + prepared.rowRuns[at + 1], u[skip], n);
                continue;
            }
            std::uint32_t* gathered = form->pixels.data() + at * static_cast<std::size_t>(wide);
            std::vector<Run>& runs = form->runs[at];
            if (!form->ready[at]) {
                for (int i = 0; i < wide; ++i)
                    gathered[i] = src[u[i]];
                runs.clear();
                CutIntoRuns(gathered, wide, runs);
                form->ready[at] = 1;
            }
            ApplyRuns(row, gathered, runs.data(), runs.data() + runs.size(), skip, n);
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
