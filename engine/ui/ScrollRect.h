#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// A horizontal (or vertical) scroll view over a content rectangle.
class ScrollRect : public Component {
public:
    bool horizontal = true;
    bool vertical = false;
    Ref<RectTransform> content;
    float horizontalNormalizedPosition = 0; // 0 left edge, 1 right edge
};

} // namespace Engine
