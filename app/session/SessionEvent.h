#pragma once
// One input of a recorded session, as the engine received it, and its line in the recording's
// text (docs/automation.md, "Recording a session"): a key, a mouse button, the look mouse, the
// frame's touches, a pointer event, a pause or resume, a turn of the view asked by a script or the
// bot, a new screen size, or the window being closed.
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

struct SessionEvent {
    enum class Kind { Key, Button, Mouse, Touches, Pointer, Pause, Turn, Screen, Close };

    Kind kind = Kind::Close;
    std::string key;          // Key: the engine's key name
    int button = 0;           // Button
    bool down = false;        // Key, Button; Pause: paused
    Engine::Vector2 position; // Mouse
    std::vector<Engine::Touch> touches;
    Engine::PointerEvent pointer;
    float degrees = 0;                   // Turn
    int width = 0, height = 0;           // Screen: canvas units
    int pixelWidth = 0, pixelHeight = 0; // Screen: the frame's pixels

    // The event's line, without a line end.
    std::string Line() const;
    // nullopt and a message when the line is not an event.
    static std::optional<SessionEvent> Parse(const std::string& line, std::string& error);
};
