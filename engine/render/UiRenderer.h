#pragma once
// Draws the UI canvas of the world: every root object with a rectangle transform, in the order of
// its canvas's sorting order, children over parents. Rectangles follow anchors, pivots, sizes and
// positions; the transform's scale and z rotation turn and grow an element with its children.
#include "engine/math/Vector.h"

#include <string>

namespace Engine {

class World;
class Painter;
struct Affine2;
struct Bitmap;
enum class TextAlignment;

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

    // The map from canvas units (origin bottom left, y up) to the pixels of `target`.
    static Affine2 CanvasMap(const Bitmap& target);
    // Draws a text across `rect` (canvas units under `map`), wrapped at its width and centred
    // vertically, as a Text component is drawn.
    static void DrawText(Painter& painter, const Affine2& map, const Rect& rect, const std::string& text,
                         int fontSize, const Color& color, TextAlignment alignment,
                         const std::string& font = "");
};

} // namespace Engine
