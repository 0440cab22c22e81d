#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// Simple stretches the picture over the rectangle; Sliced keeps the sprite's border at its own size
// (one picture pixel a canvas unit) and stretches the middle, so frames look alike at every size.
enum class ImageType { Simple, Sliced };

class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;
};

} // namespace Engine
