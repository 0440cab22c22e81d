#pragma once
// Interfaces a component implements to receive pointer events (engine/ui/PointerRouter.h routes
// them). A component takes part simply by deriving from the ones it needs, next to Component:
//
//     class Stick : public Engine::Component, public Engine::PointerDownHandler,
//                   public Engine::PointerDragHandler, public Engine::PointerUpHandler { ... };
//
// Each call runs guarded like an entry point ("OnPointerDown" and so on in the error line), and
// only while the component is active and enabled. The interfaces are kept together because
// a handler needs the record they share and usually several of them.
#include "engine/math/Vector.h"

namespace Engine {

struct PointerData {
    int pointerId = 0;
    Vector2 position;      // now, in screen pixels (bottom-left origin)
    Vector2 pressPosition; // where this pointer went down
    Vector2 delta;         // moved since the previous event of this pointer
};

// The pointer went down on this object or on a child without a down handler of its own.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerData& pointer) = 0;
};

// The pointer that went down here moved; sent wherever it is now, also outside this object.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void OnPointerDrag(const PointerData& pointer) = 0;
};

// The pointer that went down here was lifted, wherever it is now.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerData& pointer) = 0;
};

// A mouse wheel turned over this object or a child without a scroll handler of its own;
// `delta` holds the distance.
class PointerScrollHandler {
public:
    virtual ~PointerScrollHandler() = default;
    virtual void OnPointerScroll(const PointerData& pointer) = 0;
};

// The pointer went down and came up on this same object: a tap.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerData& pointer) = 0;
};

} // namespace Engine
