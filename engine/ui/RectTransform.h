#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <optional>

namespace Engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    float rotation = 0; // degrees about the view axis, counter-clockwise, relative to the parent

    // Rectangle in the parent's rectangle (or the screen for a root), bottom-left origin.
    Rect RectIn(const Rect& parent) const;
    // Rectangle on the screen, following the parents' rectangle transforms.
    Rect ScreenRect() const;
    // The rectangle in its own space: the pivot at the origin, sized as laid out in its parent.
    Rect LocalRect() const;

    // Rotation on the screen: this rectangle's and every enclosing rectangle's, in degrees.
    float WorldRotation() const;
    // Sets the local rotation so that the rotation on the screen becomes `degrees`.
    void SetWorldRotation(float degrees);

    // The nearest rectangle transform above this one; nullptr for a root.
    RectTransform* ParentRect() const;

    // The corners' distances from their anchors: lower left, upper right. Setting one moves that
    // corner and keeps the other.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    // The element's local scale and rotation, kept on its object's transform (scale) and here
    // (rotation), so that the layout, the drawing and the animations read one value each.
    Vector3 localScale() const;
    void SetLocalScale(Vector3 scale);

    // A screen point in this rectangle's own frame: measured from its pivot, in its units (the
    // rotation is not applied, as in the layout). Empty when the point or the laid-out rectangle
    // is not finite, or the rectangle has no area, since nothing can be pointed at inside it and
    // callers that scale by its size would divide by zero.
    std::optional<Vector2> ScreenToLocal(Vector2 screen) const;
};

} // namespace Engine
