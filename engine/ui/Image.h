#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    bool preserveAspect = false;
    float fillAmount = 1;
};

} // namespace Engine
