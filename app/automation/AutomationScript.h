#pragma once
// A headless automation script: one command a line, run against the live world between frames.
#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class World;
}

class AutomationScript {
public:
    enum class Status { Running, Finished, Failed };

    // nullptr and a message when the file cannot be read or holds an unknown command.
    static std::unique_ptr<AutomationScript> Load(const std::string& path, std::string& error);
    // The same from the script's text.
    static std::unique_ptr<AutomationScript> Parse(std::string_view text, std::string& error);
    virtual ~AutomationScript() = default;

    // Called by the headless host before every frame: runs commands until one needs simulated
    // time to pass (wait, frames), the script ends (Finished) or an expectation fails (Failed,
    // after printing what was found instead).
    virtual Status BeforeFrame(Engine::World& world) = 0;

    // Writes the current frame to a PNG file; false and a message when it cannot. Hosts that draw
    // install one; without it `screenshot` fails.
    using ScreenshotTaker = std::function<bool(const std::string& path, std::string& error)>;
    virtual void SetScreenshotTaker(ScreenshotTaker taker) = 0;

    // Delivers a tap at a screen position. The window host sends it through its own input events,
    // as a player's click travels; without one the script queues the pointer events itself.
    using TapSender = std::function<void(Engine::Vector2 position)>;
    virtual void SetTapSender(TapSender sender) = 0;
};
