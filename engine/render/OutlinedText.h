#pragma once
// A text's picture with its outline composed under it once, so that an outlined text is blended
// over the screen in one pass instead of nine (eight copies of the outline round it, then the
// text), which in the menus was the larger part of a drawn frame. Each copy is sampled exactly as
// the painter would sample it on screen, and the nine are composed with the straight-alpha "over"
// that the nine blends perform one after the other: over any background the result is what they
// give, but for the rounding of the soft edges (at most two levels of 255; in the game's
// screens one, at about 0.2 % of the pixels).
#include "engine/render/Bitmap.h"
#include "engine/render/Painter.h"

#include <array>

namespace Engine {

class OutlinedText {
public:
    // The screen's pixels of the eight outline copies, then of the text, as the painter samples
    // them (Painter::SampleAxis).
    using Placements = std::array<AxisSamples, 9>;
    // The picture of the nine over a clear background: `glyphs` (a text's picture: white, its
    // coverage as alpha) tinted by `outline` at the first eight placements, then by `text` at the
    // last, `left` and `top` the pixel its top-left lies on. Kept until many others have been
    // made; valid until the next call.
    static const Bitmap& Of(const Bitmap& glyphs, const Placements& placements, const Color& text,
                            const Color& outline, int& left, int& top);
    static void Clear();
};

} // namespace Engine
