/*
 * Builds a fresh InputFrame on each Read by layering the input sources. The stick and the button
 * pad assign their fields, then the keyboard and mouse merge theirs with |=, so the first two have
 * to run earlier or they would wipe out held keys. Turns from mouse, keys and touches add up in
 * lookDegrees, which is scaled for zoom before the queued turn joins it. The last mouse position
 * and the state of each finger outlive the call, because those turns are differences between
 * frames.
 */
#include "toolkit/InputReader.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {
namespace {
using Engine::Input;

bool AnyKey(std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}
} // namespace

void InputReader::Read(float deltaTime) {
    frame_ = InputFrame{};
    ReadJoystick();
    ReadButtonPad();
    ReadKeyboard(deltaTime);
    ReadLookTouches();
    // Waits until the sources have run, since zoom may come from the pad or the mouse. A 10 degree
    // swipe becomes 4 at a factor of 0.4; a queued turn of 5, added below unscaled, makes it 9.
    if (frame_.zoomHeld) frame_.lookDegrees *= zoomTurnFactor;
    frame_.horizontalAxis = (frame_.rightHeld ? 1 : 0) - (frame_.leftHeld ? 1 : 0);
    frame_.verticalAxis = (frame_.forwardHeld ? 1 : 0) - (frame_.backHeld ? 1 : 0);
    frame_.lookDegrees += queuedLook_;
    queuedLook_ = 0;
    // A NaN or infinite queued turn costs one frame's look: the queue is already empty, so it
    // cannot carry over.
    if (!std::isfinite(frame_.lookDegrees)) frame_.lookDegrees = 0;
}

void InputReader::ReadJoystick() {
    const auto* stick = joystick_.Get();
    if (!stick) return;
    const Engine::Vector2 v = stick->Input();
    frame_.leftHeld = v.x < -threshold;
    frame_.rightHeld = v.x > threshold;
    frame_.forwardHeld = v.y > threshold;
    frame_.backHeld = v.y < -threshold;
    frame_.sprintHeld = frame_.leftHeld || frame_.rightHeld || frame_.forwardHeld || frame_.backHeld;
}

void InputReader::ReadButtonPad() {
    const auto* pad = pad_.Get();
    if (!pad || !padEnabled) return;
    frame_.fireHeld = pad->ButtonHeld(2);
    frame_.firePressed = pad->ButtonPressed(2);
    frame_.zoomHeld = pad->ButtonHeld(3);
    frame_.zoomPressed = pad->ButtonPressed(3);
    frame_.reloadPressed = pad->ButtonHeld(4);
}

void InputReader::ReadKeyboard(float deltaTime) {
    frame_.forwardHeld |= AnyKey({"w", "up"});
    frame_.backHeld |= AnyKey({"s", "down"});
    frame_.leftHeld |= AnyKey({"a"});
    frame_.rightHeld |= AnyKey({"d"});
    frame_.sprintHeld |= AnyKey({"left shift", "right shift"});
    frame_.fireHeld |= Input::GetKey("space") || Input::GetMouseButton(0);
    frame_.firePressed |= Input::GetKeyDown("space") || Input::GetMouseButtonDown(0);
    frame_.reloadPressed |= Input::GetKeyDown("r");
    frame_.zoomHeld |= Input::GetMouseButton(1);
    frame_.zoomPressed |= Input::GetMouseButtonDown(1);
    static const char* const kNumbers[] = {"1", "2", "3", "4", "5", "6"};
    // When several number keys go down in one frame the highest wins: "2" and "5" together give 4.
    for (int i = 0; i < 6; ++i)
        if (Input::GetKeyDown(kNumbers[i])) frame_.weaponKey = i;
    const float turn = (AnyKey({"right"}) ? 1.0f : 0.0f) - (AnyKey({"left"}) ? 1.0f : 0.0f);
    frame_.lookDegrees += turn * keyboardTurnSpeed * deltaTime;

    // The first position seen is the baseline, so a pointer that enters the window does not spin
    // the view.
    const Engine::Vector2 mouse = Input::mousePosition();
    if (mouseSeen_ && mouseLook) frame_.lookDegrees += (mouse.x - lastMouse_.x) * mouseDegreesPerPixel;
    // Stored even while mouseLook is off, so switching it on does not turn the view by the
    // movement made meanwhile.
    lastMouse_ = mouse;
    mouseSeen_ = true;
}

void InputReader::ReadLookTouches() {
    const int stickPointer = joystick_ ? joystick_.Get()->PointerId() : -1;
    seen_.clear();
    for (const auto& touch : Input::touches()) {
        seen_.push_back(touch.fingerId);
        auto [it, isNew] = touches_.try_emplace(touch.fingerId);
        LookTouch& look = it->second;
        if (isNew) look.ignored = isOverUi_ && isOverUi_(touch.position);
        // A finger can take over the stick after it started, so this is checked every frame.
        if (touch.fingerId == stickPointer) look.ignored = true;
        if (!isNew && !look.ignored)
            frame_.lookDegrees += (touch.position.x - look.last.x) * touchDegreesPerPixel;
        look.last = touch.position;
        // A lifted finger still turns by its last movement, then leaves seen_, so the loop below
        // drops its entry and a later touch with the same id starts from a new baseline.
        if (touch.phase == Engine::Touch::Phase::Ended) std::erase(seen_, touch.fingerId);
    }
    for (auto it = touches_.begin(); it != touches_.end();)
        it = std::find(seen_.begin(), seen_.end(), it->first) != seen_.end() ? std::next(it)
                                                                             : touches_.erase(it);
}

} // namespace Toolkit
