/*
 * Turns the arrow's picture through a rectangle that is kept once found; without one, rotate logs
 * the error and changes nothing.
 */
#include "game/minimap/MapArrow.h"

#include "engine/core/Log.h"

Engine::RectTransform* MapArrow::ArrowRect() {
    if (!_arrowRect) {
        _arrowRect = GetComponent<Engine::RectTransform>();
        if (!_arrowRect) Engine::Log::Error(kMissingRect, this);
    }
    return _arrowRect.Get();
}

void MapArrow::rotate(float degrees) {
    if (auto* rect = ArrowRect()) rect->SetWorldRotation(degrees);
}
