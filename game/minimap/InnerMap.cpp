/*
 * Measures how far from the pivot markers may sit, using a rectangle that is kept once found.
 */
#include "game/minimap/InnerMap.h"

#include <algorithm>
#include <cmath>

Engine::RectTransform* InnerMap::InnerMapRect() {
    if (!_innerMapRect) _innerMapRect = GetComponent<Engine::RectTransform>();
    return _innerMapRect.Get();
}

float InnerMap::getMapRadius() {
    auto* rect = InnerMapRect();
    if (!rect) return 0;
    const Engine::Rect local = rect->LocalRect();
    // A 160 by 120 rectangle with a centred pivot has its corner at (-80, -60), which gives a
    // radius of 60.
    return std::min(std::fabs(local.x), std::fabs(local.y));
}
