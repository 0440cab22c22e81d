#pragma once
#include "engine/ui/Graphic.h"
#include <string>

namespace Engine {

// Where the lines of a text sit across its rectangle; they are centred vertically.
enum class TextAlignment { Left, Center, Right };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    std::string font; // "" bold sans, "Regular", "Mono"
    TextAlignment alignment = TextAlignment::Center;
};

} // namespace Engine
