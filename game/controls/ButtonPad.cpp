#include "game/controls/ButtonPad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

#include <string>

namespace {

// Clears a press once everything in the press's frame has seen it; Held is left to the pointer-up.
Engine::Routine ClearAtEndOfFrame(bool* pressed) {
    co_await Engine::WaitEndOfFrame{};
    *pressed = false;
}

} // namespace

void ButtonPad::Press(int button) {
    if (!ValidButton(button)) return;
    bool& pressed = this->*kPressed[button - 1];
    pressed = true;
    this->*kHeld[button - 1] = true;
    // The routine belongs to this component, so it never outlives the flag it clears.
    StartRoutine(ClearAtEndOfFrame(&pressed));
}

void ButtonPad::Release(int button) {
    if (ValidButton(button)) this->*kHeld[button - 1] = false;
}

void ButtonPad::EnableButton(int btnNumber, bool enable) {
    const int index = btnNumber - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= gameObject().ChildCount()) {
        Engine::Log::Warning("ButtonPad has no button " + std::to_string(btnNumber), this);
        return;
    }
    gameObject().Child(static_cast<std::size_t>(index)).SetActive(enable);
    if (!enable && ValidButton(btnNumber)) this->*kPressed[index] = this->*kHeld[index] = false;
}

bool ButtonPad::ButtonPressed(int button) const { return ValidButton(button) && this->*kPressed[button - 1]; }

bool ButtonPad::ButtonHeld(int button) const { return ValidButton(button) && this->*kHeld[button - 1]; }

void ButtonPad::OnDisable() {
    for (int i = 0; i < kButtons; ++i)
        this->*kPressed[i] = this->*kHeld[i] = false;
}
