#pragma once
// Turns texts into pictures through the TrueType library with the DejaVu fonts that the build
// copies into the game's content. Pictures are white with the glyphs' coverage as alpha, so the caller tints
// them.
#include "engine/render/Bitmap.h"

#include <string>

namespace Engine {

enum class TextAlignment;

class TextRasterizer {
public:
    // The picture of `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
    // breaks); nullptr when there is no font or the text is empty. Pictures are cached.
    static const Bitmap* Render(const std::string& text, int pixelSize, int wrapWidth,
                                TextAlignment alignment, const std::string& font = "");
    // The width of one line of `text` at `pixelSize` and the font's line height, in pixels; false
    // when there is no font.
    static bool Measure(const std::string& text, int pixelSize, const std::string& font, int& width,
                        int& lineHeight);
    // Whether a font could be opened (the renderer then draws no texts, and says so once).
    static bool Available();
    static void Shutdown();
};

} // namespace Engine
