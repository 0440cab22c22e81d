#pragma once
#include "engine/ui/Graphic.h"
#include <string>

namespace Engine {

// Where the lines of a text sit across its rectangle; they are centred vertically.
enum class TextAlignment { Left, Center, Right };

class Text : public Graphic {
public:
    std::string text;
    // The size the text is drawn at; with best fit, the largest it may take.
    int fontSize = 32;
    std::string font; // "" bold sans, "Regular", "Mono"
    TextAlignment alignment = TextAlignment::Center;
    // Best fit: the text takes the largest size from `minFontSize` to `fontSize` at which it fits
    // its rectangle with every word whole, wrapping only between words. A text that does not fit
    // even at the smallest size is drawn at it.
    bool bestFit = false;
    int minFontSize = 12;
    // Off for a text that must stay on one line (a button's caption): it then breaks only at line
    // feeds, and best fit shrinks it until each line fits.
    bool wrap = true;
    // A rim around each glyph, so that a text stays legible over any background; none while the
    // colour is transparent.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2; // canvas units
};

} // namespace Engine
