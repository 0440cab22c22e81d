#include "engine/render/FirstPersonRenderer.h"

#include "engine/math/Angle.h"
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numeric>

namespace Engine {
namespace {

constexpr float kNearest = 0.05f; // metres: closer than this a wall counts as this close
// Where the muzzle lies in a picture of the weapon in hand, as parts of its width and height.
constexpr float kMuzzleX = 0.38f, kMuzzleY = 0.22f;

// Brightness left after `distance` metres: 1 at the eye, a third at the fog distance.
inline float Shade(float distance, float fog) { return 1.0f / (1.0f + 2.0f * distance / fog); }

inline std::uint32_t Scale(std::uint32_t p, std::uint32_t s256) {
    return 0xff000000u | (((p & 0xff00ffu) * s256 >> 8) & 0xff00ffu) |
           (((p & 0x00ff00u) * s256 >> 8) & 0x00ff00u);
}

inline std::uint32_t TowardsWhite(std::uint32_t p, std::uint32_t t256) {
    const std::uint32_t inv = 256 - t256;
    return 0xff000000u | ((((p & 0xff00ffu) * inv + 0xff00ffu * t256) >> 8) & 0xff00ffu) |
           ((((p & 0x00ff00u) * inv + 0x00ff00u * t256) >> 8) & 0x00ff00u);
}

// The C library's wide fill: written for each processor, with wider stores than the compiler's
// vector form of the loop (wchar_t is 32 bits on Linux and Android).
inline void FillRow(std::uint32_t* out, int count, std::uint32_t colour) {
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t))
        std::wmemset(reinterpret_cast<wchar_t*>(out), static_cast<wchar_t>(colour),
                     static_cast<std::size_t>(count));
    else
        std::fill(out, out + count, colour);
}

// Scale() of `n` texels into `out`: per byte (c * s256) >> 8, as Scale() takes each channel (no
// product reaches the next channel), then the alpha set; both loops vectorise.
inline void ShadeColumn(const std::uint32_t* texels, int n, std::uint32_t s256, std::uint32_t* out) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(texels);
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    const auto scale = static_cast<std::uint16_t>(s256);
    for (int j = 0; j < 4 * n; ++j)
        bytes[j] = static_cast<std::uint8_t>(in[j] * scale >> 8);
    for (int t = 0; t < n; ++t)
        out[t] |= 0xff000000u;
}

// Writes `count` pixels down a column from `out`, `stride` pixels apart, pixel k being
// `pixel(k)`; four a step, so that the loop's own counting is spread over four stores.
template <class Pixel>
inline void WriteDown(std::uint32_t* out, std::ptrdiff_t stride, int count, Pixel pixel) {
    int k = 0;
    for (; k + 4 <= count; k += 4, out += 4 * stride) {
        out[0] = pixel(k);
        out[stride] = pixel(k + 1);
        out[2 * stride] = pixel(k + 2);
        out[3 * stride] = pixel(k + 3);
    }
    for (; k < count; ++k, out += stride)
        *out = pixel(k);
}

std::uint32_t ShadedColor(const Color& c, float s) { return PackColor(Color{c.r * s, c.g * s, c.b * s, 1}); }

} // namespace

const FirstPersonRenderer::Texture& FirstPersonRenderer::TextureOf(const Bitmap* picture) {
    if (!picture || picture->Empty()) {
        if (blank_.columns.empty()) {
            blank_.width = blank_.height = 1;
            blank_.columns = {PackPixel(128, 128, 128)};
        }
        return blank_;
    }
    auto [it, added] = textures_.try_emplace(picture);
    Texture& t = it->second;
    if (added) {
        t.width = picture->width;
        t.height = picture->height;
        t.columns.resize(picture->pixels.size());
        for (int x = 0; x < t.width; ++x)
            for (int y = 0; y < t.height; ++y)
                t.columns[static_cast<std::size_t>(x) * t.height + y] = picture->At(x, y);
    }
    return t;
}

void FirstPersonRenderer::Prepare(const FirstPersonView& view, const Bitmap& target) {
    const float yaw = view.yaw * kDegreesToRadians;
    forward_ = {std::sin(yaw), std::cos(yaw)};
    right_ = {std::cos(yaw), -std::sin(yaw)};
    tanHalf_ = std::tan(std::clamp(view.fieldOfView, 20.0f, 150.0f) * kDegreesToRadians / 2);
    focal_ = static_cast<float>(target.width) / 2 / tanHalf_;
    // Sized here, filled by the bands.
    depth_.resize(static_cast<std::size_t>(target.width));
    columns_.resize(static_cast<std::size_t>(target.width));
    // Strips of 16 columns, one 64-byte line of pixels per row, follow the lines in memory where
    // every row starts at the same place in a line, so that bands of whole strips on different
    // threads never write into one line (with a first, narrower strip before the first whole
    // line). Rows of other widths start anywhere in a line: strips from the left edge then.
    const auto address = reinterpret_cast<std::uintptr_t>(target.pixels.data());
    stripOffset_ =
        target.width % kStripColumns == 0 && address % 4 == 0 ? static_cast<int>(address % 64 / 4) : 0;
    stripWalls_.resize(static_cast<std::size_t>(StripOf(target.width - 1) + 1));
    // Made before any band may look for it.
    blankTexture_ = &TextureOf(nullptr);
    wallTextures_.clear();
    for (const Bitmap* picture : view.wallPictures)
        wallTextures_.push_back(&TextureOf(picture));
}

void FirstPersonRenderer::SetPartRunner(PartRunner* runner, int parts) {
    runner_ = runner;
    parts_ = std::max(1, parts);
}

void FirstPersonRenderer::Draw(const FirstPersonView& view, Bitmap& target) {
    if (target.Empty()) return;
    Prepare(view, target);
    ShadeRows(view, target);
    SortBillboards(view);
    const int strips = StripOf(target.width - 1) + 1;
    const int parts = runner_ ? std::min(parts_, strips) : 1;
    if (parts <= 1) {
        DrawBand(view, target, 0, target.width);
        return;
    }
    const auto band = [&](int part) {
        const int begin = StripBegin(strips * part / parts, target.width);
        const int end = StripBegin(strips * (part + 1) / parts, target.width);
        DrawBand(view, target, begin, end);
    };
    runner_->Run(parts, band);
}

void FirstPersonRenderer::DrawBand(const FirstPersonView& view, Bitmap& target, int begin, int end) {
    if (end <= begin) return;
    CastColumns(view, target, begin, end);
    ComposeColumns(target, begin, end);
    DrawBillboards(view, target, begin, end);
    DrawWeapon(view, target, begin, end);
}

void FirstPersonRenderer::ShadeRows(const FirstPersonView& view, const Bitmap& target) {
    const int h = target.height;
    const float horizon = static_cast<float>(h) / 2;
    rowColours_.resize(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const float fromHorizon = static_cast<float>(y) + 0.5f - horizon;
        if (fromHorizon < 0) {
            const float distance = (view.wallHeight - view.eyeHeight) * focal_ / -fromHorizon;
            rowColours_[static_cast<std::size_t>(y)] =
                ShadedColor(view.ceiling, Shade(distance, view.fogDistance));
        } else {
            const float distance = view.eyeHeight * focal_ / fromHorizon;
            rowColours_[static_cast<std::size_t>(y)] =
                ShadedColor(view.floor, Shade(distance, view.fogDistance));
        }
    }
}

int FirstPersonRenderer::StripBegin(int strip, int width) const {
    return std::clamp(strip * kStripColumns - stripOffset_, 0, width);
}

void FirstPersonRenderer::ComposeColumns(Bitmap& target, int begin, int end) {
    // Strips of 16 columns, one 64-byte line of pixels per row. The rows above and below every
    // wall of a strip are filled row by row across all the strips they cross, in long runs of
    // the wide fill; between them, in bands of rows whose lines stay in the first-level cache,
    // each column is written down once, background, wall, background, its wall read in order
    // from the picture's column.
    constexpr int kStrip = kStripColumns, kBand = 32;
    const int w = target.width, h = target.height;
    const std::ptrdiff_t stride = w;
    const std::uint32_t* colours = rowColours_.data();
    const int first = StripOf(begin); // the band's strips: [first, first + strips)
    std::pair<int, int>* walls = stripWalls_.data() + first;
    const auto strips = static_cast<std::size_t>(StripOf(end - 1) + 1 - first);
    const auto stripBegin = [&](std::size_t strip) {
        return std::clamp(StripBegin(first + static_cast<int>(strip), w), begin, end);
    };
    int top = h, bottom = 0; // the rows some wall covers in any strip
    for (std::size_t strip = 0; strip < strips; ++strip) {
        const int x0 = stripBegin(strip), x1 = stripBegin(strip + 1);
        int lo = h, hi = 0;
        for (int x = x0; x < x1; ++x) {
            const Column& c = columns_[static_cast<std::size_t>(x)];
            if (!c.texels) continue;
            lo = std::min(lo, c.y0);
            hi = std::max(hi, c.y1);
        }
        if (hi <= lo) lo = hi = h;
        walls[strip] = {lo, hi};
        top = std::min(top, lo);
        bottom = std::max(bottom, hi);
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = target.Row(y);
        if (y < top || y >= bottom) {
            FillRow(row + begin, end - begin, colours[y]);
            continue;
        }
        for (std::size_t s = 0; s < strips;) {
            if (y >= walls[s].first && y < walls[s].second) {
                ++s;
                continue;
            }
            const std::size_t open = s;
            while (s < strips && !(y >= walls[s].first && y < walls[s].second))
                ++s;
            const int x0 = stripBegin(open), x1 = stripBegin(s);
            FillRow(row + x0, x1 - x0, colours[y]);
        }
    }
    for (std::size_t strip = 0; strip < strips; ++strip) {
        const int x0 = stripBegin(strip), x1 = stripBegin(strip + 1);
        const auto [lo, hi] = walls[strip];
        if (hi <= lo) continue;
        // A column's picture column is shaded once here, in vector steps (at most kShadedRows
        // texels), and its rows then only copy, unless the wall shows too few of its texels on
        // screen for that to pay.
        constexpr int kShadedRows = 128;
        std::uint32_t shaded[kStrip][kShadedRows];
        const std::uint32_t* source[kStrip]; // per column: the texels its rows read
        bool lit[kStrip];                    // whether they are shaded already
        for (int x = x0; x < x1; ++x) {
            const Column& c = columns_[static_cast<std::size_t>(x)];
            const int i = x - x0;
            source[i] = c.texels;
            lit[i] = false;
            const int rows = c.lastRow + 1;
            if (c.texels && rows <= kShadedRows && (c.y1 - c.y0) * 4 >= rows) {
                ShadeColumn(c.texels, rows, c.light, shaded[i]);
                source[i] = shaded[i];
                lit[i] = true;
            }
        }
        for (int b0 = lo; b0 < hi; b0 += kBand) {
            const int b1 = std::min(hi, b0 + kBand);
            for (int x = x0; x < x1; ++x) {
                const Column& c = columns_[static_cast<std::size_t>(x)];
                const int i = x - x0;
                const int y0 = c.texels ? std::clamp(c.y0, b0, b1) : b1;
                const int y1 = c.texels ? std::clamp(c.y1, b0, b1) : b1;
                std::uint32_t* out = target.Row(b0) + x;
                WriteDown(out, stride, y0 - b0, [&](int k) { return colours[b0 + k]; });
                out += (y0 - b0) * stride;
                const std::uint32_t* texels = source[i];
                const int lastRow = c.lastRow;
                const std::int64_t step = c.step;
                // The picture row at y0: the wall's first row plus a step per row above it.
                const std::int64_t at = c.v0 + std::int64_t{y0 - c.y0} * step;
                // The rows before the picture's last row is passed need no clamp; the rest repeat
                // that row.
                const int rows = y1 - y0;
                const std::int64_t room = (std::int64_t{lastRow} + 1) * 65536 - at;
                const int free =
                    room <= 0   ? 0
                    : step <= 0 ? rows
                                : static_cast<int>(std::min<std::int64_t>(rows, (room + step - 1) / step));
                const std::uint32_t light = c.light;
                if (lit[i])
                    WriteDown(out, stride, free, [&](int k) { return texels[(at + k * step) >> 16]; });
                else
                    WriteDown(out, stride, free,
                              [&](int k) { return Scale(texels[(at + k * step) >> 16], light); });
                out += free * stride;
                if (free < rows) {
                    const std::uint32_t last = lit[i] ? texels[lastRow] : Scale(texels[lastRow], light);
                    WriteDown(out, stride, rows - free, [&](int) { return last; });
                    out += (rows - free) * stride;
                }
                WriteDown(out, stride, b1 - y1, [&](int k) { return colours[y1 + k]; });
            }
        }
    }
}

void FirstPersonRenderer::CastColumns(const FirstPersonView& view, const Bitmap& target, int begin, int end) {
    const int w = target.width, h = target.height;
    std::fill(columns_.begin() + begin, columns_.begin() + end, Column{});
    std::fill(depth_.begin() + begin, depth_.begin() + end, 1e30f);
    if (view.gridWidth <= 0 || view.gridHeight <= 0 || view.cellSize <= 0) return;
    const float horizon = static_cast<float>(h) / 2;
    const float cell = view.cellSize;
    const float px = view.position.x / cell, pz = view.position.y / cell;
    const int startX = static_cast<int>(std::floor(px)), startZ = static_cast<int>(std::floor(pz));
    // A ray that never meets a wall (an open map edge) still stops: the grid's outside is wall.
    const int maxSteps = (view.gridWidth + view.gridHeight) * 2 + 4;
    for (int col = begin; col < end; ++col) {
        const float camera = (2 * (static_cast<float>(col) + 0.5f) / static_cast<float>(w) - 1) * tanHalf_;
        const float dx = forward_.x + right_.x * camera, dz = forward_.y + right_.y * camera;
        const float deltaX = dx == 0 ? 1e30f : std::abs(1 / dx), deltaZ = dz == 0 ? 1e30f : std::abs(1 / dz);
        int cx = startX, cz = startZ;
        const int stepX = dx < 0 ? -1 : 1, stepZ = dz < 0 ? -1 : 1;
        float sideX = dx < 0 ? (px - cx) * deltaX : (cx + 1 - px) * deltaX;
        float sideZ = dz < 0 ? (pz - cz) * deltaZ : (cz + 1 - pz) * deltaZ;
        bool acrossX = false;
        std::uint8_t kind = 0;
        for (int i = 0; i < maxSteps; ++i) {
            if (sideX < sideZ) {
                sideX += deltaX;
                cx += stepX;
                acrossX = true;
            } else {
                sideZ += deltaZ;
                cz += stepZ;
                acrossX = false;
            }
            kind = view.CellAt(cx, cz);
            if (kind) break;
        }
        if (!kind) continue;
        // Distance along the view direction (not along the ray), so walls do not bulge.
        const float cellsAway = acrossX ? sideX - deltaX : sideZ - deltaZ;
        const float distance = std::max(kNearest, cellsAway * cell);
        depth_[static_cast<std::size_t>(col)] = distance;

        float along = acrossX ? pz + cellsAway * dz : px + cellsAway * dx;
        along -= std::floor(along);
        if ((acrossX && dx < 0) || (!acrossX && dz > 0)) along = 1 - along; // no mirrored pictures

        const Texture& tex = kind <= wallTextures_.size() ? *wallTextures_[kind - 1u] : *blankTexture_;
        const int u = std::min(tex.width - 1, static_cast<int>(along * static_cast<float>(tex.width)));
        const std::uint32_t* texels = tex.columns.data() + static_cast<std::size_t>(u) * tex.height;

        const float top = horizon - (view.wallHeight - view.eyeHeight) * focal_ / distance;
        const float bottom = horizon + view.eyeHeight * focal_ / distance;
        const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
        const int y1 = std::min(h, static_cast<int>(std::ceil(bottom - 0.5f)));
        if (y1 <= y0) continue;
        // Picture rows in 16.16 fixed point, stepping once per screen row.
        const float rowsPerPixel = static_cast<float>(tex.height) / (bottom - top);
        const float light = Shade(distance, view.fogDistance) * (acrossX ? 1.0f : 0.8f);
        Column& c = columns_[static_cast<std::size_t>(col)];
        c.texels = texels;
        c.y0 = y0;
        c.y1 = y1;
        c.step = static_cast<std::int64_t>(rowsPerPixel * 65536);
        c.v0 = static_cast<std::int64_t>((static_cast<float>(y0) + 0.5f - top) * rowsPerPixel * 65536);
        c.lastRow = tex.height - 1;
        c.light = static_cast<std::uint32_t>(std::clamp(light, 0.0f, 1.0f) * 256);
    }
}

void FirstPersonRenderer::SortBillboards(const FirstPersonView& view) {
    order_.resize(view.billboards.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::vector<float>& depths = billboardDepths_;
    depths.resize(view.billboards.size());
    billboardTextures_.resize(view.billboards.size());
    for (std::size_t i = 0; i < view.billboards.size(); ++i) {
        const Billboard& b = view.billboards[i];
        const Vector2 rel = b.position - view.position;
        depths[i] = rel.x * forward_.x + rel.y * forward_.y;
        billboardTextures_[i] = b.picture && !b.picture->Empty() ? &TextureOf(b.picture) : nullptr;
    }
    // Far to near, so nearer ones cover farther ones.
    std::sort(order_.begin(), order_.end(),
              [&](std::size_t a, std::size_t b) { return depths[a] > depths[b]; });
}

void FirstPersonRenderer::DrawBillboards(const FirstPersonView& view, Bitmap& target, int begin,
                                         int end) const {
    const int w = target.width, h = target.height;
    const float horizon = static_cast<float>(h) / 2;
    for (std::size_t index : order_) {
        const Billboard& b = view.billboards[index];
        const float depth = billboardDepths_[index];
        if (depth < 0.2f || !billboardTextures_[index]) continue;
        const Vector2 rel = b.position - view.position;
        const float lateral = rel.x * right_.x + rel.y * right_.y;
        const float centre = static_cast<float>(w) / 2 + lateral * focal_ / depth;
        const float width = b.width * focal_ / depth;
        const float bottom = horizon + view.eyeHeight * focal_ / depth;
        const float top = bottom - b.height * focal_ / depth;
        const float left = centre - width / 2;
        const int x0 = std::max(begin, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(end, static_cast<int>(std::ceil(left + width - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
        const int y1 = std::min(h, static_cast<int>(std::ceil(bottom - 0.5f)));
        if (x1 <= x0 || y1 <= y0) continue;
        const Texture& tex = *billboardTextures_[index];
        const auto s256 =
            static_cast<std::uint32_t>(std::clamp(Shade(depth, view.fogDistance), 0.0f, 1.0f) * 256);
        const auto flash = static_cast<std::uint32_t>(std::clamp(b.flash, 0.0f, 1.0f) * 256);
        const float rowsPerPixel = static_cast<float>(tex.height) / (bottom - top);
        const auto step = static_cast<std::int64_t>(rowsPerPixel * 65536);
        const std::int64_t v0 =
            static_cast<std::int64_t>((static_cast<float>(y0) + 0.5f - top) * rowsPerPixel * 65536);
        const int lastRow = tex.height - 1;
        for (int col = x0; col < x1; ++col) {
            if (depth >= depth_[static_cast<std::size_t>(col)]) continue; // behind the wall of this column
            const int u = std::clamp(static_cast<int>((static_cast<float>(col) + 0.5f - left) / width *
                                                      static_cast<float>(tex.width)),
                                     0, tex.width - 1);
            const std::uint32_t* texels = tex.columns.data() + static_cast<std::size_t>(u) * tex.height;
            std::uint32_t* out = target.pixels.data() + static_cast<std::size_t>(y0) * w + col;
            std::int64_t v = v0;
            // Down the column, reading the picture's column in order; cut-out edges (alpha
            // under one half) are skipped, so no blending is needed.
            if (flash) {
                for (int y = y0; y < y1; ++y, v += step, out += w) {
                    const std::uint32_t texel = texels[std::min(lastRow, static_cast<int>(v >> 16))];
                    if ((texel >> 24) >= 128) *out = TowardsWhite(Scale(texel, s256), flash);
                }
            } else {
                for (int y = y0; y < y1; ++y, v += step, out += w) {
                    const std::uint32_t texel = texels[std::min(lastRow, static_cast<int>(v >> 16))];
                    if ((texel >> 24) >= 128) *out = Scale(texel, s256);
                }
            }
        }
    }
}

Rect FirstPersonRenderer::HeldWeaponArea(float width, float height, const Bitmap& weapon) {
    const float size = height * 0.46f;
    const float aspect = static_cast<float>(weapon.width) / static_cast<float>(std::max(1, weapon.height));
    const float bw = size * aspect;
    return {width * 0.5f - bw * kMuzzleX, height - size, bw, size};
}

void FirstPersonRenderer::DrawWeapon(const FirstPersonView& view, Bitmap& target, int begin, int end) const {
    Painter painter(target);
    painter.SetClip({begin, 0, end, target.height});
    const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    const HeldWeapon& held = view.weapon;
    if (held.picture && !held.picture->Empty()) {
        // Held low in the middle, its muzzle under the crosshair, between the stick at the left
        // and the buttons at the right that would hide it; it sways while walking, kicks back when
        // fired and drops out of sight while reloading.
        const Rect rest = HeldWeaponArea(w, h, *held.picture);
        const float size = rest.height, bw = rest.width, bh = rest.height;
        const float recoil = std::clamp(held.recoil, 0.0f, 1.0f),
                    lowered = std::clamp(held.lowered, 0.0f, 1.0f);
        const float x = rest.x + std::sin(held.bob) * h * 0.012f + recoil * h * 0.015f;
        const float y =
            rest.y + std::abs(std::cos(held.bob)) * h * 0.01f + recoil * h * 0.03f + lowered * bh * 0.9f;
        painter.Draw(Affine2{}, Rect{x, y, bw, bh}, *held.picture, Color{1, 1, 1, 1});
        if (held.muzzleFlash && recoil > 0.45f && lowered < 0.5f) {
            // Over the muzzle, in front of the barrel.
            const float fs = size * 0.38f * (0.7f + 0.3f * recoil);
            const float mx = x + bw * kMuzzleX, my = y + bh * kMuzzleY;
            painter.Draw(Affine2{}, Rect{mx - fs / 2, my - fs / 2, fs, fs}, *held.muzzleFlash,
                         Color{1, 1, 1, std::min(1.0f, recoil * 1.4f)});
        }
    }
    const float s = std::max(16.0f, h * 0.045f);
    if (view.crosshair && !view.crosshair->Empty())
        painter.Draw(Affine2{}, Rect{(w - s) / 2, (h - s) / 2, s, s}, *view.crosshair, Color{1, 1, 1, 1});
    if (view.hurt > 0)
        painter.Fill(Affine2{}, Rect{0, 0, w, h}, Color{0.8f, 0, 0, std::min(0.5f, view.hurt * 0.5f)});
    DrawMarks(view, painter, w, h, s);
}

void FirstPersonRenderer::DrawMarks(const FirstPersonView& view, Painter& painter, float w, float h,
                                    float crosshair) const {
    const float thick = std::max(2.0f, h * 0.005f);
    if (view.hitMarker > 0) {
        // Four short strokes on the diagonals round the crosshair.
        const float alpha = std::clamp(view.hitMarker, 0.0f, 1.0f);
        const Color colour = view.hitMarkerKill ? Color{1, 0.15f, 0.1f, alpha} : Color{1, 1, 1, alpha};
        const float from = crosshair * 0.55f, length = crosshair * 0.5f;
        for (int k = 0; k < 4; ++k) {
            const float degrees = 45.0f + 90.0f * static_cast<float>(k);
            const Affine2 map = Affine2::Translate(w / 2, h / 2) * Affine2::Rotate(degrees);
            painter.Fill(map, Rect{from, -thick / 2, length, thick}, colour);
        }
    }
    if (view.damageMark > 0) {
        // An arc of red at the screen's edge, on the side the hit came from (straight ahead at the
        // top, behind at the bottom).
        const float alpha = std::clamp(view.damageMark, 0.0f, 1.0f) * 0.85f;
        const float rx = w * 0.42f, ry = h * 0.40f;
        const float bar = std::max(10.0f, h * 0.05f), width = thick * 3;
        for (int k = -2; k <= 2; ++k) {
            const float degrees = view.damageDirection + 6.0f * static_cast<float>(k);
            const float r = degrees * kDegreesToRadians;
            const Affine2 map = Affine2::Translate(w / 2 + std::sin(r) * rx, h / 2 - std::cos(r) * ry) *
                                Affine2::Rotate(degrees);
            painter.Fill(map, Rect{-bar / 2, -width / 2, bar, width},
                         Color{0.95f, 0.1f, 0.05f, alpha * (1.0f - 0.2f * std::abs(static_cast<float>(k)))});
        }
    }
}

} // namespace Engine
