#pragma once
#include "engine/math/Vector.h"

namespace Engine {

// Screen size in pixels and the safe area, as the host reports them.
class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
};

} // namespace Engine
