#pragma once
// What the input reader polls from the on-screen buttons; the game's touch controls implement it.
// Buttons are numbered from 1. Pressed holds in the frame of the press only, Held while the
// button is down.
namespace Toolkit {

class ButtonPadSource {
public:
    virtual ~ButtonPadSource() = default;
    virtual bool ButtonPressed(int button) const = 0;
    virtual bool ButtonHeld(int button) const = 0;
};

} // namespace Toolkit
