#pragma once
// Binds a UI element's pointer-down and pointer-up to listeners, as a scene wires the on-screen
// buttons of a touch pad. The up reaches the element that heard the down wherever the pointer is
// lifted, so a finger that slides off a held button still lets it go.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class PointerEventTrigger : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    ClickEvent onPointerDown; // the listener chain type that buttons use for clicks
    ClickEvent onPointerUp;

    void OnPointerDown(const PointerData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerData&) override { onPointerUp.Invoke(); }
};

} // namespace Engine
