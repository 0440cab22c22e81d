#pragma once
// Draws a picture as a frame: its four corners at their own size, its edges stretched along the
// rectangle's sides and its middle over the rest. Corners shrink evenly only when the rectangle
// is smaller than two of them.
#include "engine/render/Affine2.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Painter;

class NineSlice {
public:
    // `rect` is in the map's units; the border is in picture pixels, one pixel a unit.
    static void Draw(Painter& painter, const Affine2& map, const Rect& rect, const Bitmap& picture,
                     const Sprite::Border& border, const Color& tint);
    static void Clear();
};

} // namespace Engine
