#pragma once
// Hears every input a host hands the engine, in the order it arrives: keys, mouse buttons, the
// look mouse, the frame's touches, pointer events and the pause notifications. A session
// recorder installs one, so that a session can be played again with the same input at the same
// frames. At most one is installed; none costs nothing but a test.
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"

#include <string>
#include <vector>

namespace Engine {

class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    virtual void Key(const std::string& key, bool down) = 0;
    virtual void MouseButton(int button, bool down) = 0;
    virtual void MousePosition(Vector2 position) = 0;
    virtual void Touches(const std::vector<Touch>& touches) = 0;
    virtual void Pointer(const PointerEvent& event) = 0;
    virtual void Pause(bool paused) = 0;

    // nullptr when none is installed.
    static InputRecorder* Current() { return current_; }
    static void Install(InputRecorder* recorder) { current_ = recorder; }

private:
    static inline InputRecorder* current_ = nullptr;
};

} // namespace Engine
