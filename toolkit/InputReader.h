#pragma once
// Turns what the player does into one frame of intent for the player character. It reads, each
// frame:
//   - the on-screen stick (JoystickSource), against `threshold`: left/right/forward/back held,
//     axes of -1, 0 or 1, and sprint whenever any direction is held;
//   - the on-screen buttons (ButtonPadSource), while `padEnabled`: fire = button 2, zoom =
//     button 3, reload = button 4 held; button 1 is not read;
//   - the keyboard and mouse of Engine::Input: "w"/"up" forward, "s"/"down" back, "a"/"d" strafe,
//     "left"/"right" turn, "left shift"/"right shift" sprint, "space" or mouse button 0 fire,
//     mouse button 1 zoom,
//     "r" reload, "1" to "6" weapon numbers 0 to 5, mouse movement turns;
//   - touches outside the controls turn (not the stick's pointer, not touches over UI);
//   - look turns queued by code (QueueLook: automation, the autoplay bot).
// While zoom is held, the player's own turns (keys, mouse, touches) go at `zoomTurnFactor` of
// their speed, for a steadier aim through the narrower view; turns from code are kept exact.
// Key names are SDL's key names in lower case.
#include "engine/core/InterfaceRef.h"
#include "engine/math/Vector.h"
#include "toolkit/ButtonPadSource.h"
#include "toolkit/JoystickSource.h"

#include <functional>
#include <map>
#include <vector>

namespace Toolkit {

struct InputFrame {
    bool forwardHeld = false, backHeld = false, leftHeld = false, rightHeld = false;
    int horizontalAxis = 0; // -1 left (strafe), 1 right
    int verticalAxis = 0;   // -1 back, 1 forward
    bool sprintHeld = false;
    bool fireHeld = false, firePressed = false;
    bool zoomHeld = false, zoomPressed = false;
    bool reloadPressed = false;
    int weaponKey = -1;    // weapon number asked for by a number key, -1 when none
    float lookDegrees = 0; // yaw change asked for in this frame (positive turns right)
};

class InputReader {
public:
    float threshold = 0.3f;
    bool padEnabled = true;
    float keyboardTurnSpeed = 150; // degrees per second
    float mouseDegreesPerPixel = 0.25f;
    bool mouseLook = true; // a host that shows a pointer for its buttons may turn it off
    float touchDegreesPerPixel = 0.3f;
    float zoomTurnFactor = 0.4f;

    // Installed by the game; a destroyed control reads as absent.
    void SetJoystick(JoystickSource* joystick) { joystick_ = Engine::InterfaceRef<JoystickSource>(joystick); }
    void SetButtonPad(ButtonPadSource* pad) { pad_ = Engine::InterfaceRef<ButtonPadSource>(pad); }
    // Tells whether a screen position lies over a UI element (touches there do not look).
    void SetUiHitTest(std::function<bool(Engine::Vector2)> isOverUi) { isOverUi_ = std::move(isOverUi); }
    // Adds a turn to the next frame's look (degrees, positive right).
    void QueueLook(float degrees) { queuedLook_ += degrees; }

    // Reads everything once; `deltaTime` scales the keyboard turn.
    void Read(float deltaTime);
    const InputFrame& Frame() const { return frame_; }
    bool SprintHeld() const { return frame_.sprintHeld; }

private:
    void ReadJoystick();
    void ReadButtonPad();
    void ReadKeyboard(float deltaTime);
    void ReadLookTouches();

    Engine::InterfaceRef<JoystickSource> joystick_;
    Engine::InterfaceRef<ButtonPadSource> pad_;
    std::function<bool(Engine::Vector2)> isOverUi_;
    InputFrame frame_;
    float queuedLook_ = 0;
    bool mouseSeen_ = false;
    Engine::Vector2 lastMouse_;
    struct LookTouch {
        Engine::Vector2 last;
        bool ignored = false; // the stick's, or it began over UI
    };
    std::map<int, LookTouch> touches_;
    std::vector<int> seen_; // fingers still down this frame; kept so that a frame allocates nothing
};

} // namespace Toolkit
