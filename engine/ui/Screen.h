#pragma once
#include "engine/math/Vector.h"

namespace Engine {

// The screen as the host reports it. The UI is laid out in canvas units (`width`, `height`), the
// reference canvas scaled to the screen; the device's own measures (`pixelWidth`, `pixelHeight`,
// the safe area) are in pixels, as the platform gives them.
class Screen {
public:
    static int width();
    static int height();
    static int pixelWidth();
    static int pixelHeight();
    // The part of the screen that notches and rounded corners leave free, in pixels, origin at the
    // bottom left; the whole screen unless the host set one.
    static Rect safeArea();
    // The canvas size in units and the pixels it covers; the one-argument-pair form is for a
    // screen whose canvas unit is one pixel.
    static void SetSize(int width, int height);
    static void SetSize(int width, int height, int pixelWidth, int pixelHeight);
    static void SetSafeArea(Rect area);
    // Back to the whole screen.
    static void ClearSafeArea();
};

} // namespace Engine
