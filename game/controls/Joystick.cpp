/*
 * Turns touches on the background image into a deflection vector and moves the knob to match. A
 * pointer-down runs the drag path, which claims the pointer; the claim lasts until that pointer's
 * up or a disable calls Rest, and later drags from other pointers are dropped meanwhile.
 */
#include "game/controls/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

Engine::RectTransform* RectOf(const Engine::Ref<Engine::Image>& image) {
    auto* graphic = image.Get();
    return graphic ? graphic->GetComponent<Engine::RectTransform>() : nullptr;
}

} // namespace

void Joystick::OnPointerDown(const Engine::PointerData& pointer) { OnPointerDrag(pointer); }

void Joystick::OnPointerDrag(const Engine::PointerData& pointer) {
    if (pointerId != kNoPointer && pointer.pointerId != pointerId) return; // another finger drives it
    auto* background = RectOf(bgImg);
    if (!background) return;
    const auto local = background->ScreenToLocal(pointer.position);
    if (!local) return; // nothing changes when the position has no place in the background
    const Engine::Rect area = background->LocalRect();
    // Half the background's size is a deflection of 1: with a width of 200, a local x of 50 gives
    // 0.5.
    Engine::Vector2 v{local->x / area.width * 2, local->y / area.height * 2};
    // Scaling to length 1 keeps the direction: (3, 4) becomes (0.6, 0.8).
    if (const float length = v.Length(); length > 1) v = v * (1 / length);
    inputVector = v;
    PlaceKnob({area.width, area.height});
    pointerId = pointer.pointerId;
}

void Joystick::OnPointerUp(const Engine::PointerData& pointer) {
    if (pointerId != kNoPointer && pointer.pointerId != pointerId) return;
    Rest();
}

void Joystick::OnDisable() { Rest(); }

void Joystick::Rest() {
    inputVector = {};
    if (auto* knob = RectOf(knobImg)) knob->anchoredPosition = {};
    pointerId = kNoPointer;
}

void Joystick::PlaceKnob(Engine::Vector2 background) {
    // At full deflection a background 200 wide puts the knob 200 / 2.5 = 80 from its rest
    // position.
    if (auto* knob = RectOf(knobImg))
        knob->anchoredPosition = {inputVector.x * background.x / 2.5f, inputVector.y * background.y / 2.5f};
}

// Reverses the drag's scaling, measured from the background's pivot on screen.
Engine::Vector2 Joystick::ScreenPointFor(Engine::Vector2 deflection) const {
    auto* background = RectOf(bgImg);
    if (!background) return {};
    const Engine::Rect screen = background->ScreenRect();
    const Engine::Vector2 pivot{screen.x + screen.width * background->pivot.x,
                                screen.y + screen.height * background->pivot.y};
    return {pivot.x + deflection.x * screen.width / 2, pivot.y + deflection.y * screen.height / 2};
}
