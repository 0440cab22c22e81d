/*
 * Turns drags and wheel turns into normalised positions, and those positions into a content
 * placement at each late update. ScrollBy changes only the two numbers; OnLateUpdate moves the
 * content, so a script may also write them directly.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Vector2 ScrollRect::Travel() const {
    const auto* view = gameObject().GetComponent<RectTransform>();
    const RectTransform* rect = content.Get();
    if (!view || !rect) return {};
    const Rect v = view->ScreenRect(), c = rect->ScreenRect();
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

void ScrollRect::ScrollBy(Vector2 delta) {
    const Vector2 travel = Travel();
    // Subtracted because content that moves right uncovers what lies further left: with a travel
    // of 400, a drag of +100 takes 0.5 to 0.25. Content that fits has no travel, and the test then
    // avoids a division by zero.
    if (horizontal && travel.x > 0)
        horizontalNormalizedPosition =
            std::clamp(horizontalNormalizedPosition - delta.x / travel.x, 0.0f, 1.0f);
    if (vertical && travel.y > 0)
        verticalNormalizedPosition = std::clamp(verticalNormalizedPosition - delta.y / travel.y, 0.0f, 1.0f);
}

void ScrollRect::OnPointerScroll(const PointerData& pointer) {
    Vector2 delta = pointer.delta;
    // The common wheel turns up and down: on a strip that only scrolls sideways it moves the strip.
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta = {delta.y, 0};
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta = {0, delta.x};
    ScrollBy(delta);
}

void ScrollRect::OnLateUpdate() {
    RectTransform* rect = content.Get();
    const auto* view = gameObject().GetComponent<RectTransform>();
    if (!rect || !view) return;
    const Vector2 travel = Travel();
    // Content is placed relative to the view's edges whatever anchors the scene gave it.
    const Rect v = view->ScreenRect(), c = rect->ScreenRect();
    if (horizontal) {
        const float want = v.x - std::clamp(horizontalNormalizedPosition, 0.0f, 1.0f) * travel.x;
        // Adds the remaining error instead of computing a position from anchors: view edge 0,
        // travel 400 and position 0.25 want -100, so content at -40 shifts by -60.
        rect->anchoredPosition.x += want - c.x;
    }
    if (vertical) {
        const float want = v.y - std::clamp(verticalNormalizedPosition, 0.0f, 1.0f) * travel.y;
        rect->anchoredPosition.y += want - c.y;
    }
}

} // namespace Engine
