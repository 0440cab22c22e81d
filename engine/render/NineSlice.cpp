/*
 * Cuts a picture into a grid of nine parts along its border and paints them into a rectangle, so
 * that the corners keep their size while the rest stretches. A draw fetches the parts from a map
 * shared by the whole process, cutting them on first use for that picture and border, then lays
 * matching cut lines in the rectangle and hands each non-empty piece to the painter. Both grids
 * list their rows from the top, although the rectangle's y runs up.
 */
#include "engine/render/NineSlice.h"

#include "engine/render/Painter.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>

namespace Engine {
namespace {

// The nine parts of a picture, cut once and kept as long as the picture cache keeps the picture
// (it clears these with its own).
using Parts = std::array<Bitmap, 9>;

Bitmap Cut(const Bitmap& picture, int x0, int y0, int x1, int y1) {
    Bitmap part(std::max(0, x1 - x0), std::max(0, y1 - y0));
    for (int y = 0; y < part.height; ++y)
        std::copy_n(picture.Row(y0 + y) + x0, part.width, part.Row(y));
    return part;
}

using Key = std::tuple<const Bitmap*, int, int, int, int>;
std::map<Key, std::unique_ptr<Parts>>& Cache() {
    static std::map<Key, std::unique_ptr<Parts>> cache;
    return cache;
}

const Parts& PartsOf(const Bitmap& picture, const Sprite::Border& b) {
    auto& parts = Cache()[Key{&picture, b.left, b.bottom, b.right, b.top}];
    if (!parts) {
        parts = std::make_unique<Parts>();
        // A picture 32 wide with side borders of 8 is cut at 0, 8, 24 and 32. Borders of 20 give
        // 0, 20, 12 and 32: both sides keep 20 pixels, sharing columns 12 to 20, and the middle is
        // empty because its end is raised to its start.
        const int xs[4] = {0, std::clamp(b.left, 0, picture.width),
                           std::clamp(picture.width - b.right, 0, picture.width), picture.width};
        // Picture rows run from the top.
        const int ys[4] = {0, std::clamp(b.top, 0, picture.height),
                           std::clamp(picture.height - b.bottom, 0, picture.height), picture.height};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                (*parts)[static_cast<std::size_t>(row * 3 + col)] =
                    Cut(picture, xs[col], ys[row], std::max(xs[col], xs[col + 1]),
                        std::max(ys[row], ys[row + 1]));
    }
    return *parts;
}

} // namespace

void NineSlice::Draw(Painter& painter, const Affine2& map, const Rect& rect, const Bitmap& picture,
                     const Sprite::Border& border, const Color& tint) {
    if (rect.width <= 0 || rect.height <= 0 || picture.Empty()) return;
    const Parts& parts = PartsOf(picture, border);
    float left = static_cast<float>(parts[0].width), right = static_cast<float>(parts[2].width);
    float top = static_cast<float>(parts[0].height), bottom = static_cast<float>(parts[6].height);
    // Each axis shrinks on its own: sides of 12 and 12 in a width of 16 take k = 2/3 and become 8
    // each, which leaves no middle to draw.
    if (left + right > rect.width) {
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > rect.height) {
        const float k = rect.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Columns from the left and rows from the top, in the rectangle's units (y up).
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y + rect.height, rect.y + rect.height - top, rect.y + bottom, rect.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Bitmap& part = parts[static_cast<std::size_t>(row * 3 + col)];
            const Rect piece{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
            if (part.Empty() || piece.width <= 0 || piece.height <= 0) continue;
            painter.Draw(map, piece, part, tint);
        }
}

// Parts are found by the picture's address, so they stay as first cut until this drops them.
void NineSlice::Clear() { Cache().clear(); }

} // namespace Engine
