/*
 * Keeps the keyboard, mouse and touch state that the host feeds in through the setters and the
 * game polls through the getters. Held state lasts until a release, while the down and up marks
 * last until BeginFrame clears them, so BeginFrame has to come before a frame's new input. Setters
 * pass their input to the current InputRecorder, if there is one, before changing the state.
 */
#include "engine/input/Input.h"

#include "engine/core/EngineContext.h"
#include "engine/input/InputRecorder.h"

#include <set>

namespace Engine {
namespace {
struct InputState : ContextPart {
    std::set<std::string> held, down, up;
    bool mouse[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    Vector2 mouse_position;
    std::vector<Touch> touches;
};
InputState& S() { return EngineContext::Current().Part<InputState>(EngineContext::Slot::Input); }
} // namespace

bool Input::GetKey(const std::string& key) { return S().held.count(key) > 0; }
bool Input::GetKeyDown(const std::string& key) { return S().down.count(key) > 0; }
bool Input::GetKeyUp(const std::string& key) { return S().up.count(key) > 0; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vector2 Input::mousePosition() { return S().mouse_position; }
const std::vector<Touch>& Input::touches() { return S().touches; }

void Input::BeginFrame() {
    S().down.clear();
    S().up.clear();
    for (bool& d : S().mouseDown)
        d = false;
    for (bool& u : S().mouseUp)
        u = false;
}
// Marks are set on changes alone, so a repeated press gives no second down. A press and release
// within one frame leaves both marks set and the key not held.
void Input::SetKey(const std::string& key, bool isDown) {
    if (auto* recorder = InputRecorder::Current()) recorder->Key(key, isDown);
    auto& s = S();
    if (isDown && !s.held.count(key))
        s.down.insert(key), s.held.insert(key);
    else if (!isDown && s.held.count(key))
        s.up.insert(key), s.held.erase(key);
}
void Input::SetMouseButton(int b, bool isDown) {
    // Out-of-range buttons are dropped before they reach the recorder or index the arrays.
    if (b < 0 || b >= 3) return;
    if (auto* recorder = InputRecorder::Current()) recorder->MouseButton(b, isDown);
    if (isDown && !S().mouse[b]) S().mouseDown[b] = true;
    if (!isDown && S().mouse[b]) S().mouseUp[b] = true;
    S().mouse[b] = isDown;
}
void Input::SetMousePosition(Vector2 p) {
    if (auto* recorder = InputRecorder::Current()) recorder->MousePosition(p);
    S().mouse_position = p;
}
void Input::SetTouches(const std::vector<Touch>& t) {
    if (auto* recorder = InputRecorder::Current()) recorder->Touches(t);
    S().touches = t;
}

} // namespace Engine
