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

// The reference canvas scales to the screen by its height, as on a phone held in landscape, so the
// canvas is as wide as the screen's shape asks: 960 units on a 4:3 tablet, 1280 at 16:9, 1707 at
// 64:27. Shapes outside that range keep the nearest end's canvas, centred in the screen with bars
// beside or above it. Hosts report the canvas size and the pixels as the screen's; pointer
// positions go through `ToCanvas`.
struct CanvasFit {
    int width = 0, height = 0;  // the canvas in units
    float scale = 1;            // pixels per canvas unit
    float left = 0, bottom = 0; // the canvas's corner in the screen's pixels, from the bottom left

    // A screen point in pixels (origin bottom left, y up) in canvas units, and back.
    Vector2 ToCanvas(Vector2 pixel) const { return {(pixel.x - left) / scale, (pixel.y - bottom) / scale}; }
    Vector2 ToPixels(Vector2 canvas) const { return {canvas.x * scale + left, canvas.y * scale + bottom}; }
};

class UiRenderer {
public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;
    // The narrowest and the widest shapes that the canvas follows without bars: 4:3 and 64:27.
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;
    static constexpr float kWidestAspect = 64.0f / 27.0f;
    static CanvasFit Fit(int pixelWidth, int pixelHeight);

    // Draws over what the painter's bitmap holds; the screen size must be the canvas size for
    // this bitmap (Fit).
    static void Draw(const World& world, Painter& painter);

    // The map from canvas units (origin bottom left, y up) to the pixels of `target`: the canvas
    // scaled evenly and centred, as `Fit` places it.
    static Affine2 CanvasMap(const Bitmap& target);
    // Draws a text across `rect` (canvas units under `map`), wrapped between words at its width and
    // centred vertically, as a Text component without best fit is drawn.
    static void DrawText(Painter& painter, const Affine2& map, const Rect& rect, const std::string& text,
                         int fontSize, const Color& color, TextAlignment alignment,
                         const std::string& font = "");
};

} // namespace Engine
