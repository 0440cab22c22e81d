/*
 * Hands out the rectangle that marker images are parented to, and keeps it once found.
 */
#include "game/minimap/MarkerGroup.h"

Engine::RectTransform* MarkerGroup::MarkerGroupRect() {
    if (!_rectTransform) _rectTransform = GetComponent<Engine::RectTransform>();
    return _rectTransform.Get();
}
