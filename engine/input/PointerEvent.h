#pragma once
// What a host reports about one pointer: a finger on a touch screen, or the mouse while a button
// is held. Hosts queue these with World::QueuePointerEvent; the engine dispatches them inside the
// next frame (see engine/ui/PointerRouter.h).
#include "engine/math/Vector.h"

namespace Engine {

struct PointerEvent {
    // Scroll is a mouse wheel turned over `position`: it belongs to no press.
    enum class Kind { Down, Drag, Up, Scroll };

    PointerEvent() = default;
    PointerEvent(Kind kind, int pointerId, Vector2 position, Vector2 scroll = {})
        : kind(kind), pointerId(pointerId), position(position), scroll(scroll) {}

    Kind kind = Kind::Down;
    // Tells simultaneous pointers apart (a finger's number, or a mouse button); a pointer is held
    // from its Down to its Up.
    int pointerId = 0;
    // Screen pixels, origin at the bottom left, y upwards (as rectangle transforms measure).
    Vector2 position;
    // Scroll only: how far the content under the pointer should move, in screen pixels (positive:
    // as a finger moving right or up would move it).
    Vector2 scroll;
};

} // namespace Engine
