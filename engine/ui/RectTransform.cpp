/*
 * Works out rectangles on demand: ScreenRect climbs to the outermost rectangle, starts there from
 * the screen and applies RectIn on the way back down. No result is stored, so a changed field
 * shows at the next call. Rotation and scale take no part in the layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Screen.h"

#include <cmath>

namespace Engine {

Rect RectTransform::RectIn(const Rect& parent) const {
    const float x0 = parent.x + parent.width * anchorMin.x;
    const float y0 = parent.y + parent.height * anchorMin.y;
    const float x1 = parent.x + parent.width * anchorMax.x;
    const float y1 = parent.y + parent.height * anchorMax.y;
    // With stretched anchors sizeDelta is a difference, not a size: a parent 200 wide, anchors 0
    // and 1 and sizeDelta -20 give 180. With pivot 0.5 and no offset, the pivot lies at 100 and
    // the left edge at 10.
    const float w = (x1 - x0) + sizeDelta.x;
    const float h = (y1 - y0) + sizeDelta.y;
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    return Rect{px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::ScreenRect() const {
    Rect parent{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (auto* rt = ParentRect()) parent = rt->ScreenRect();
    return RectIn(parent);
}

Rect RectTransform::LocalRect() const {
    const Rect laidOut = ScreenRect();
    return Rect{-laidOut.width * pivot.x, -laidOut.height * pivot.y, laidOut.width, laidOut.height};
}

float RectTransform::WorldRotation() const {
    float degrees = rotation;
    for (const RectTransform* rt = ParentRect(); rt; rt = rt->ParentRect())
        degrees += rt->rotation;
    return degrees;
}

void RectTransform::SetWorldRotation(float degrees) {
    const RectTransform* parent = ParentRect();
    // Under a parent turned by 30 degrees, asking for 90 stores 60.
    rotation = parent ? degrees - parent->WorldRotation() : degrees;
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject().Parent();
    return p ? p->GetComponentInParent<RectTransform>() : nullptr;
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}
Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}
void RectTransform::SetOffsetMin(Vector2 offset) {
    // Read before sizeDelta changes, as it depends on it. With size 100, pivot 0.5 and position 0
    // the offsets are -50 and 50; setting the lower to -30 gives size 80 and position 10, and the
    // upper stays at 10 + 40 = 50.
    const Vector2 max = offsetMax();
    sizeDelta = {max.x - offset.x, max.y - offset.y};
    anchoredPosition = {offset.x + sizeDelta.x * pivot.x, offset.y + sizeDelta.y * pivot.y};
}
void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 min = offsetMin();
    sizeDelta = {offset.x - min.x, offset.y - min.y};
    anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

Vector3 RectTransform::localScale() const { return gameObject().transform.localScale; }
void RectTransform::SetLocalScale(Vector3 scale) { gameObject().transform.localScale = scale; }

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screen) const {
    const Rect r = ScreenRect();
    const bool finite = std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(r.x) &&
                        std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
    if (!finite || !(r.width > 0) || !(r.height > 0)) return std::nullopt;
    // A rectangle at x 100, 200 wide with pivot 0.5, has its pivot at 200, so a screen x of 250
    // becomes 50.
    return Vector2{screen.x - (r.x + r.width * pivot.x), screen.y - (r.y + r.height * pivot.y)};
}

} // namespace Engine
