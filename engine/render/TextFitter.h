#pragma once
// Lays a text out in a rectangle the way the renderer draws it: words wrap whole at spaces (unless
// wrapping is off), lines break at line feeds, and with best fit the size shrinks until the text
// fits. Sizes and measures are canvas units, one unit a pixel of the reference font.
#include <string>

namespace Engine {

struct TextLayout {
    int size = 0;           // the font size chosen
    std::string lines;      // the text with a line feed wherever it wraps
    float width = 0;        // of the widest line
    float height = 0;       // of all lines
    bool wordSplit = false; // a word is wider than the rectangle (it would have to break)
    bool fits = false;      // every word whole and the lines within the rectangle
};

class TextFitter {
public:
    // `maxSize` is used as it is without best fit; nothing is laid out without a font. Without
    // `wrap` the lines break only at line feeds, so best fit shrinks a line until it fits whole.
    // The layout stays valid until the next call.
    static const TextLayout& Layout(const std::string& text, const std::string& font, int maxSize,
                                    int minSize, bool bestFit, float width, float height, bool wrap = true);
    static void Clear();
};

} // namespace Engine
