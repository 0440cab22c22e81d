#pragma once
#include "engine/ui/Graphic.h"
#include <string>

namespace Engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    std::string font;
};

} // namespace Engine
