#pragma once
// What a host reports about one pointer: a finger on a touch screen, or the mouse while a button
// is held. Hosts queue these with World::QueuePointerEvent; the engine dispatches them inside the
// next frame (see engine/ui/PointerRouter.h).
#include "engine/math/Vector.h"

namespace Engine {

struct PointerEvent {
    enum class Kind { Down, Drag, Up };
    Kind kind = Kind::Down;
    // Tells simultaneous pointers apart (a finger's number, or a mouse button); a pointer is held
    // from its Down to its Up.
    int pointerId = 0;
    // Screen pixels, origin at the bottom left, y upwards (as rectangle transforms measure).
    Vector2 position;
};

} // namespace Engine
