#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define SHOOTER_AVX2_BLEND 1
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

// Blend() prepared for one source pixel, so that blending it over a pixel is a multiply, two adds
// and two shifts per channel: `over` holds per channel (blue, green, red, alpha: the pixel's bytes
// from the lowest) s * a + 128, and `left` what is kept of the pixel beneath, 255 - a.
// Over a pixel d each channel is then (over + d * left) >> 8, Blend()'s own rounding; the alpha
// channel adds ((d * left + 127) >> 8) before the shift, which makes its sum the exact division
// (da * (255 - a) + 127) / 255 that Blend() takes ((x + 1 + (x >> 8)) >> 8 is x / 255 for these
// x), with a * 256 in `over` carrying a past the shift. The ends are exact too, with no choice
// of path: a clear pixel keeps all of d (left 256, over 0) and an opaque one gives s (left 0,
// over s * 256, alpha 255 * 256). Every sum stays under 65,536, so the same steps run in 16-bit
// lanes, eight channels per instruction.
struct BlendTerms {
    std::uint16_t over[4];
    std::uint16_t left;
};

inline BlendTerms TermsOf(std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    BlendTerms t{};
    if (a == 0) {
        t.left = 256;
        return t;
    }
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t channel = s >> (8 * c) & 255;
        t.over[c] = static_cast<std::uint16_t>(a == 255 ? channel * 256
                                               : c == 3 ? a * 256 + 128
                                                        : channel * a + 128);
    }
    t.left = static_cast<std::uint16_t>(255 - a);
    return t;
}

inline std::uint32_t BlendWith(std::uint32_t d, const std::uint16_t* over, std::uint32_t left) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t under = (d >> (8 * c) & 255) * left;
        const std::uint32_t sum = over[c] + under + (c == 3 ? (under + 127) >> 8 : 0);
        out |= (sum >> 8) << (8 * c);
    }
    return out;
}

// The terms of a row of pixels: four `over` lanes per pixel, then one `left` per pixel.
void TermsOfRow(const std::uint32_t* src, int n, std::uint16_t* over, std::uint16_t* left) {
    for (int i = 0; i < n; ++i) {
        const BlendTerms t = TermsOf(src[i]);
        std::copy(t.over, t.over + 4, over + 4 * i);
        left[i] = t.left;
    }
}

#if defined(__SSE2__)
// Two pixels' channels in 16-bit lanes, blended with their terms.
inline __m128i BlendLanes(__m128i d16, __m128i over, __m128i left) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i under = _mm_mullo_epi16(d16, left);
    const __m128i rounding =
        _mm_and_si128(_mm_srli_epi16(_mm_add_epi16(under, _mm_set1_epi16(127)), 8), alphaLanes);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(over, under), rounding), 8);
}
#endif

#if defined(SHOOTER_AVX2_BLEND)
// BlendLanes() on four pixels' channels at once.
__attribute__((target("avx2"))) inline __m256i BlendLanes8(__m256i d16, __m256i over, __m256i left) {
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i under = _mm256_mullo_epi16(d16, left);
    const __m256i rounding =
        _mm256_and_si256(_mm256_srli_epi16(_mm256_add_epi16(under, _mm256_set1_epi16(127)), 8), alphaLanes);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(over, under), rounding), 8);
}

// Eight pixels a step where the processor has AVX2 (nearly every x86-64 one of the last decade),
// the same arithmetic as the four-pixel step. The 256-bit unpacks work within each half, so the
// low unpack holds pixels 0, 1, 4 and 5 and the high one 2, 3, 6 and 7; the terms are arranged
// to match.
__attribute__((target("avx2"))) int BlendRowAvx2(std::uint32_t* __restrict dst,
                                                 const std::uint16_t* __restrict over,
                                                 const std::uint16_t* __restrict left, int n) {
    const __m256i zero = _mm256_setzero_si256();
    // The `left` of pixel k in all four of its lanes: bytes 2k and 2k + 1, four times.
    const __m256i lowPixels = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, //
                                               8, 9, 8, 9, 8, 9, 8, 9, 10, 11, 10, 11, 10, 11, 10, 11);
    const __m256i highPixels =
        _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7, //
                         12, 13, 12, 13, 12, 13, 12, 13, 14, 15, 14, 15, 14, 15, 14, 15);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + 4 * i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + 4 * i + 16));
        const __m256i l =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i)));
        const __m256i lo =
            BlendLanes8(_mm256_unpacklo_epi8(d, zero), _mm256_permute2x128_si256(first, second, 0x20),
                        _mm256_shuffle_epi8(l, lowPixels));
        const __m256i hi =
            BlendLanes8(_mm256_unpackhi_epi8(d, zero), _mm256_permute2x128_si256(first, second, 0x31),
                        _mm256_shuffle_epi8(l, highPixels));
        _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

__attribute__((target("avx2"))) int BlendColourAvx2(std::uint32_t* dst, const BlendTerms& t, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const auto o = [&](int c) { return static_cast<short>(t.over[c]); };
    const __m256i over = _mm256_setr_epi16(o(0), o(1), o(2), o(3), o(0), o(1), o(2), o(3), o(0), o(1), o(2),
                                           o(3), o(0), o(1), o(2), o(3));
    const __m256i left = _mm256_set1_epi16(static_cast<short>(t.left));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(out);
        _mm256_storeu_si256(out, _mm256_packus_epi16(BlendLanes8(_mm256_unpacklo_epi8(d, zero), over, left),
                                                     BlendLanes8(_mm256_unpackhi_epi8(d, zero), over, left)));
    }
    return i;
}

// Asked at the first blend, not at start: a check of the processor costs a few calls into the
// hypervisor on a virtual machine, which a headless run that never draws should not pay (the
// compiler's own check would run at every start, before main()).
bool ProcessorHasAvx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    constexpr unsigned kOsSavesState = 1u << 27, kAvx = 1u << 28;
    if ((c & kOsSavesState) == 0 || (c & kAvx) == 0) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0)); // the system keeps the vector registers
    if ((low & 6u) != 6u) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & (1u << 5)) != 0;
}

bool HasAvx2() {
    static const bool has = ProcessorHasAvx2();
    return has;
}
#endif

// A picture's row over `dst` through its terms: eight pixels a step in 16-bit lanes with AVX2,
// four with SSE2 on other x86-64 processors; elsewhere the plain loop is left to the compiler's
// vectoriser (NEON on arm64).
void BlendRow(std::uint32_t* __restrict dst, const std::uint16_t* __restrict over,
              const std::uint16_t* __restrict left, int n) {
    int i = 0;
#if defined(SHOOTER_AVX2_BLEND)
    if (n >= 8 && HasAvx2()) i = BlendRowAvx2(dst, over, left, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(out);
        __m128i l = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(left + i));
        l = _mm_unpacklo_epi16(l, l);
        const __m128i lo = BlendLanes(_mm_unpacklo_epi8(d, zero),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + 4 * i)),
                                      _mm_unpacklo_epi32(l, l));
        const __m128i hi = BlendLanes(_mm_unpackhi_epi8(d, zero),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + 4 * i + 8)),
                                      _mm_unpackhi_epi32(l, l));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        dst[i] = BlendWith(dst[i], over + 4 * i, left[i]);
}

// One colour over `n` pixels, as BlendRow() with the same terms for every pixel.
void BlendColour(std::uint32_t* dst, std::uint32_t src, int n) {
    const BlendTerms t = TermsOf(src);
    int i = 0;
#if defined(SHOOTER_AVX2_BLEND)
    if (n >= 8 && HasAvx2()) i = BlendColourAvx2(dst, t, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i over = _mm_set_epi16(static_cast<short>(t.over[3]), static_cast<short>(t.over[2]),
                                       static_cast<short>(t.over[1]), static_cast<short>(t.over[0]),
                                       static_cast<short>(t.over[3]), static_cast<short>(t.over[2]),
                                       static_cast<short>(t.over[1]), static_cast<short>(t.over[0]));
    const __m128i left = _mm_set1_epi16(static_cast<short>(t.left));
    for (; i + 4 <= n; i += 4) {
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(out);
        _mm_storeu_si128(out, _mm_packus_epi16(BlendLanes(_mm_unpacklo_epi8(d, zero), over, left),
                                               BlendLanes(_mm_unpackhi_epi8(d, zero), over, left)));
    }
#endif
    for (; i < n; ++i)
        dst[i] = BlendWith(dst[i], t.over, t.left);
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

// A row of a picture as the runs draw it: its pixels, and the blend's terms of each pixel (empty
// when no run of the row blends).
struct RowSource {
    const std::uint32_t* pixels;
    const std::uint16_t* over;
    const std::uint16_t* left;
};

// The runs [runs, last) of a picture row, for the picture columns [u0, u0 + n), over the pixels
// `dst` (the first of them at column u0).
void ApplyRuns(std::uint32_t* dst, const RowSource& src, const Run* runs, const Run* last, int u0, int n) {
    const int u1 = u0 + n;
    for (; runs != last; ++runs) {
        const int s = std::max(runs->start, u0), e = std::min(runs->start + runs->length, u1);
        if (s >= e) continue;
        if (runs->opaque)
            std::copy(src.pixels + s, src.pixels + e, dst + (s - u0));
        else
            BlendRow(dst + (s - u0), src.over + 4 * s, src.left + s, e - s);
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
    std::vector<std::uint16_t> over;   // their blend terms, gathered alike (when the picture blends)
    std::vector<std::uint16_t> left;
    std::vector<std::vector<Run>> runs;
    std::vector<char> ready;
    std::uint64_t lastUse = 0;
};

// A picture as the painter draws it with one tint: tinted once (not kept when the tint changes
// nothing), each row cut into runs, the blend's terms of its pixels when some run blends, and its
// last few scaled forms. Kept per thread, by picture, serial and tint, within a budget of memory
// that, once passed, starts the keeping over.
struct Prepared {
    std::vector<std::uint32_t> pixels; // the tinted picture; empty: the picture's own pixels
    std::vector<Run> runs;
    std::vector<std::size_t> rowRuns; // the runs of row v: [rowRuns[v], rowRuns[v + 1])
    std::vector<std::uint16_t> over;  // BlendTerms of every pixel, row by row; empty: no run blends
    std::vector<std::uint16_t> left;
    bool opaque = false;            // every pixel is opaque: it hides whatever it is drawn over
    std::vector<ScaledForm> scaled; // at most kScaledForms, the least recently used replaced
    static constexpr std::size_t kScaledForms = 4;
    const std::uint32_t* Row(const Bitmap& picture, int v) const {
        return pixels.empty() ? picture.Row(v) : pixels.data() + static_cast<std::size_t>(v) * picture.width;
    }
    RowSource Source(const Bitmap& picture, int v) const {
        const auto at = static_cast<std::size_t>(v) * static_cast<std::size_t>(picture.width);
        return {Row(picture, v), over.empty() ? nullptr : over.data() + 4 * at,
                left.empty() ? nullptr : left.data() + at};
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
        const std::size_t before = form.pixels.capacity() + (form.over.capacity() + form.left.capacity()) / 2;
        form.columns.assign(columns, columns + n);
        const std::size_t texels = static_cast<std::size_t>(n) * static_cast<std::size_t>(height);
        form.pixels.resize(texels);
        // Gathered rows may blend where the picture's own rows do not (a scaled row's opaque
        // stretches can come out too short for a copy), so every picture but an opaque one has them.
        form.over.resize(opaque ? 0 : 4 * texels);
        form.left.resize(opaque ? 0 : texels);
        form.runs.resize(static_cast<std::size_t>(height));
        form.ready.assign(static_cast<std::size_t>(height), 0);
        form.lastUse = uses;
        keptSize += form.pixels.capacity() + (form.over.capacity() + form.left.capacity()) / 2 - before;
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
    const auto height = static_cast<std::size_t>(picture.height);
    prepared->opaque = prepared->runs.size() == height &&
                       std::all_of(prepared->runs.begin(), prepared->runs.end(), [&](const Run& run) {
                           return run.opaque && run.start == 0 && run.length == picture.width;
                       });
    if (std::any_of(prepared->runs.begin(), prepared->runs.end(),
                    [](const Run& run) { return !run.opaque; })) {
        prepared->over.resize(4 * picture.pixels.size());
        prepared->left.resize(picture.pixels.size());
        for (int v = 0; v < picture.height; ++v) {
            const auto at = static_cast<std::size_t>(v) * static_cast<std::size_t>(picture.width);
            TermsOfRow(prepared->Row(picture, v), picture.width, prepared->over.data() + 4 * at,
                       prepared->left.data() + at);
        }
    }
    const std::size_t size = prepared->pixels.size() + (prepared->over.size() + prepared->left.size()) / 2 +
                             prepared->runs.size() * 3 + prepared->rowRuns.size() * 2;
    if (keptSize + size > kBudget) {
        kept.clear();
        keptSize = 0;
    }
    keptSize += size;
    return *kept.emplace(key, std::move(prepared)).first->second;
}

// Which picture texel an unturned blit reads at a screen column and row: the texel under the
// pixel's centre.
struct AxisSampling {
    Affine2 inv;
    Rect rect;
    int width, height;
    bool yUp; // local y grows upwards (the canvas's map flips it); the picture's first row is its top
    float su, sv;
    AxisSampling(const Affine2& map, const Rect& r, const Bitmap& picture)
        : inv(map.Inverse()), rect(r), width(picture.width), height(picture.height),
          yUp(map.Determinant() < 0), su(static_cast<float>(picture.width) / r.width),
          sv(static_cast<float>(picture.height) / r.height) {}
    int Column(int x) const {
        const float lx = inv.a * (static_cast<float>(x) + 0.5f) + inv.e - rect.x;
        return std::clamp(static_cast<int>(lx * su), 0, width - 1);
    }
    int Row(int y) const {
        const float ly = inv.d * (static_cast<float>(y) + 0.5f) + inv.f - rect.y;
        const int v = std::clamp(static_cast<int>(ly * sv), 0, height - 1);
        return yUp ? height - 1 - v : v;
    }
};

// The pixels whose centres `rect` covers under `map`, wherever they are (a pixel is covered when
// its centre is).
PixelRect Covered(const Affine2& map, const Rect& rect) {
    const Vector2 corners[4] = {map.Apply({rect.x, rect.y}), map.Apply({rect.x + rect.width, rect.y}),
                                map.Apply({rect.x, rect.y + rect.height}),
                                map.Apply({rect.x + rect.width, rect.y + rect.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const auto lo = [](float v) { return static_cast<int>(std::ceil(std::clamp(v - 0.5f, -1e6f, 1e6f))); };
    return {lo(minX), lo(minY), lo(maxX), lo(maxY)};
}

} // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Painter::Painter(Bitmap& target) : target_(target), clip_{0, 0, target.width, target.height} {}

Painter::~Painter() { ClearNow(); }

void Painter::Clear(std::uint32_t pixel) {
    clearPending_ = true;
    clearPixel_ = pixel;
}

void Painter::ClearNow() {
    if (!clearPending_) return;
    clearPending_ = false;
    target_.Fill(clearPixel_);
}

void Painter::SetClip(const PixelRect& clip) {
    clip_ = clip.Intersect({0, 0, target_.width, target_.height});
}

PixelRect Painter::Bounds(const Affine2& map, const Rect& rect) const {
    return Cover(map, rect).Intersect(clip_);
}

PixelRect Painter::Cover(const Affine2& map, const Rect& rect) const {
    return Covered(map, rect).Intersect({0, 0, target_.width, target_.height});
}

bool Painter::SampleAxis(const Affine2& map, const Rect& rect, const Bitmap& picture,
                         AxisSamples& out) const {
    if (!map.AxisAligned() || rect.width <= 0 || rect.height <= 0 || picture.Empty()) return false;
    const PixelRect covered = Covered(map, rect);
    out.x0 = covered.x0;
    out.y0 = covered.y0;
    const int x1 = covered.x1, y1 = covered.y1;
    const AxisSampling sampling(map, rect, picture);
    out.columns.resize(static_cast<std::size_t>(std::max(0, x1 - out.x0)));
    for (std::size_t i = 0; i < out.columns.size(); ++i)
        out.columns[i] = sampling.Column(out.x0 + static_cast<int>(i));
    out.rows.resize(static_cast<std::size_t>(std::max(0, y1 - out.y0)));
    for (std::size_t i = 0; i < out.rows.size(); ++i)
        out.rows[i] = sampling.Row(out.y0 + static_cast<int>(i));
    return true;
}

void Painter::Fill(const Affine2& map, const Rect& rect, const Color& color) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    const PixelRect box = Bounds(map, rect);
    if (box.Empty()) return;
    ClearNow();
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
        const AxisSampling sampling(map, rect, picture);
        for (int x = cover.x0; x < cover.x1; ++x)
            columnsOf[static_cast<std::size_t>(x - cover.x0)] = sampling.Column(x);
        const int wide = cover.x1 - cover.x0, n = box.x1 - box.x0, skip = box.x0 - cover.x0;
        const int* u = columnsOf.data();
        Prepared& prepared = PreparedOf(picture, tint);
        const bool hidesAll = prepared.opaque && box.x0 == 0 && box.y0 == 0 && box.x1 == target_.width &&
                              box.y1 == target_.height;
        if (hidesAll)
            clearPending_ = false;
        else
            ClearNow();
        // A picture drawn at its own size in x (most of the UI) reads its prepared rows as they
        // are, run by run; a scaled one reads the rows of its scaled form.
        bool direct = true;
        for (int i = 1; i < wide && direct; ++i)
            direct = u[i] == u[0] + i;
        ScaledForm* form = direct ? nullptr : &prepared.ScaledFor(u, wide, picture.height);
        for (int y = box.y0; y < box.y1; ++y) {
            const int v = sampling.Row(y);
            std::uint32_t* row = target_.Row(y) + box.x0;
            const RowSource src = prepared.Source(picture, v);
            const auto at = static_cast<std::size_t>(v);
            if (!form) {
                const Run* runs = prepared.runs.data() + prepared.rowRuns[at];
                ApplyRuns(row, src, runs, prepared.runs.data() + prepared.rowRuns[at + 1], u[skip], n);
                continue;
            }
            const std::size_t first = at * static_cast<std::size_t>(wide);
            const bool blends = !form->over.empty();
            const RowSource gathered{form->pixels.data() + first,
                                     blends ? form->over.data() + 4 * first : nullptr,
                                     blends ? form->left.data() + first : nullptr};
            std::vector<Run>& runs = form->runs[at];
            if (!form->ready[at]) {
                auto* pixels = form->pixels.data() + first;
                for (int i = 0; i < wide; ++i)
                    pixels[i] = src.pixels[u[i]];
                if (blends)
                    TermsOfRow(pixels, wide, form->over.data() + 4 * first, form->left.data() + first);
                runs.clear();
                CutIntoRuns(pixels, wide, runs);
                form->ready[at] = 1;
            }
            ApplyRuns(row, gathered, runs.data(), runs.data() + runs.size(), skip, n);
        }
        return;
    }
    ClearNow();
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
