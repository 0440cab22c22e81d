#pragma once
// The on-screen stick for walking. The background image's rectangle is the input area; the knob
// follows the finger up to 40 % of the background's size from the centre. One finger drives the
// stick from its pointer-down to its pointer-up; other fingers that land on it meanwhile are
// ignored, so a second touch (to fire or look) never takes the stick over. The toolkit's input
// reader polls it through JoystickSource.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "toolkit/JoystickSource.h"

class Joystick : public Engine::Component,
                 public Engine::PointerDownHandler,
                 public Engine::PointerDragHandler,
                 public Engine::PointerUpHandler,
                 public Toolkit::JoystickSource {
public:
    static constexpr int kNoPointer = -1;

    Engine::Ref<Engine::Image> bgImg;
    Engine::Ref<Engine::Image> knobImg;
    Engine::Vector2 inputVector; // each component in -1..1, length at most 1; (0, 0) at rest
    int pointerId = kNoPointer;

    Engine::Vector2 Input() const override { return inputVector; }
    int PointerId() const override { return pointerId; }

    // A pointer-down acts as a drag, so a touch on the stick takes effect at once.
    void OnPointerDown(const Engine::PointerData& pointer) override;
    void OnPointerDrag(const Engine::PointerData& pointer) override;
    // The driving pointer's up returns the stick to rest, wherever the finger is by then.
    void OnPointerUp(const Engine::PointerData& pointer) override;

    // The screen position at which a touch gives this deflection (automation and the autoplay bot
    // put their finger there); the background's centre when there is no background.
    Engine::Vector2 ScreenPointFor(Engine::Vector2 deflection) const;

    // A hidden stick (a paused level hides the HUD) hears no pointer-up: it returns to rest.
    void OnDisable() override;

private:
    void Rest();
    void PlaceKnob(Engine::Vector2 background);
};
