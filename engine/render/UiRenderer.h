#pragma once
// Draws the UI canvas of the world: every root object with a rectangle transform, in the order of
// its canvas's sorting order, children over parents. Rectangles follow anchors, pivots, sizes and
// positions; the transform's scale and z rotation turn and grow an element with its children.
#include "engine/math/Vector.h"

namespace Engine {

class World;
class Painter;

// The canvas is laid out in units where the reference size always fits the window; one unit is
// `scale` pixels. Hosts report the canvas size as the screen size, so layout, hit tests and the
// safe area all speak the same units, and pointer positions are divided by `scale`.
struct CanvasFit {
    int width = 0, height = 0; // the screen in canvas units
    float scale = 1;           // pixels per canvas unit
};

class UiRenderer {
public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;
    static CanvasFit Fit(int pixelWidth, int pixelHeight);

    // Draws over what the painter's bitmap holds; the screen size must be the canvas size for
    // this bitmap (Fit).
    static void Draw(const World& world, Painter& painter);
};

} // namespace Engine
