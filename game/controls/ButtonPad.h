#pragma once
// Four on-screen buttons, the pad's children in order (fire is button 2, zoom 3, reload 4; button
// 1 is free for the scene). Each button's pointer-down and pointer-up are bound to the operations
// below. Pressed holds from the press to the end of that frame, Held until the pointer goes up.
// The toolkit's input reader polls it through ButtonPadSource.
#include "engine/core/Component.h"
#include "toolkit/ButtonPadSource.h"

class ButtonPad : public Engine::Component, public Toolkit::ButtonPadSource {
public:
    static constexpr int kButtons = 4;

    bool button1Pressed = false, button2Pressed = false, button3Pressed = false, button4Pressed = false;
    bool button1Held = false, button2Held = false, button3Held = false, button4Held = false;

    bool Button1Pressed() const { return button1Pressed; }
    bool Button1Held() const { return button1Held; }
    bool Button2Pressed() const { return button2Pressed; }
    bool Button2Held() const { return button2Held; }
    bool Button3Pressed() const { return button3Pressed; }
    bool Button3Held() const { return button3Held; }
    bool Button4Pressed() const { return button4Pressed; }
    bool Button4Held() const { return button4Held; }

    void Button1_OnPinterDown() { Press(1); }
    void Button2_OnPinterDown() { Press(2); }
    void Button3_OnPinterDown() { Press(3); }
    void Button4_OnPinterDown() { Press(4); }
    void Button1_OnPointerUp() { Release(1); }
    void Button2_OnPointerUp() { Release(2); }
    void Button3_OnPointerUp() { Release(3); }
    void Button4_OnPointerUp() { Release(4); }

    // Shows or hides child number btnNumber - 1. A hidden button hears no pointer-up, so hiding one
    // also lets it go.
    void EnableButton(int btnNumber, bool enable);

    // Buttons numbered from 1; other numbers read as not pressed.
    bool ButtonPressed(int button) const override;
    bool ButtonHeld(int button) const override;

    // A hidden pad (a paused level hides the HUD) hears no pointer-up and ends its reset routines:
    // every button is let go, so nothing fires by itself after the pause.
    void OnDisable() override;

    // The operation bound to a button's pointer-down or pointer-up, by button number.
    void Press(int button);
    void Release(int button);

private:
    static bool ValidButton(int button) { return button >= 1 && button <= kButtons; }
    static constexpr bool ButtonPad::*kPressed[kButtons] = {
        &ButtonPad::button1Pressed, &ButtonPad::button2Pressed, &ButtonPad::button3Pressed,
        &ButtonPad::button4Pressed};
    static constexpr bool ButtonPad::*kHeld[kButtons] = {&ButtonPad::button1Held, &ButtonPad::button2Held,
                                                         &ButtonPad::button3Held, &ButtonPad::button4Held};
};
