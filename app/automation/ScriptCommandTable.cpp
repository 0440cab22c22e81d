#include "app/automation/ScriptCommandTable.h"

#include "app/automation/ScriptArguments.h"

#include <array>

namespace {

namespace A = ScriptArguments;
using S = ScriptSteps;

// The help lines are how docs/automation.md's list starts each command's effect.
constexpr std::array kCommands = {
    ScriptCommandSpec{"tap", "NAME", A::ObjectName, &S::Tap,
                      "taps the active, interactable button whose object has that name or path"},
    ScriptCommandSpec{
        "swipe", "NAME DX DY", A::Swipe, &S::Swipe,
        "a finger goes down on the centre of the object with that name or path, moves by DX, DY "
        "canvas units"},
    ScriptCommandSpec{"expect", "NAME text TEXT", A::Expect, &S::Expect,
                      "the object's text (its own, or the first text inside it) is exactly TEXT"},
    ScriptCommandSpec{"expect-log", "TEXT", A::LogText, &S::ExpectLog,
                      "some log line written since the game started contains TEXT"},
    ScriptCommandSpec{"expect-no-log", "TEXT", A::LogText, &S::ExpectNoLog,
                      "no log line so far contains TEXT"},
    ScriptCommandSpec{"wait-for", "NAME active SECONDS", A::WaitFor, &S::WaitFor,
                      "waits until the object is (not) active; fails when it is not within SECONDS"},
    ScriptCommandSpec{"wait", "SECONDS", A::Seconds, &S::Wait, "lets that many simulated seconds pass"},
    ScriptCommandSpec{"frames", "N", A::FrameCount, &S::Frames, "lets N frames pass"},
    ScriptCommandSpec{"pause", "", A::None, &S::Pause, "sends the application's pause / resume notification"},
    ScriptCommandSpec{"resume", "", A::None, &S::Resume,
                      "sends the application's pause / resume notification"},
    ScriptCommandSpec{"screenshot", "FILE.png", A::FileName, &S::Screenshot,
                      "writes the current frame as a PNG"},
    ScriptCommandSpec{"dump", "", A::None, &S::Dump, "prints the object tree of every loaded object"},
    ScriptCommandSpec{"quit", "", A::None, &S::Quit, "asks the application to quit (exit code 0)"},
    ScriptCommandSpec{"hold", "BUTTON", A::PadButton, &S::Hold,
                      "a finger goes down on / lifts from a button of the on-screen pad"},
    ScriptCommandSpec{"release", "BUTTON", A::PadButton, &S::Release,
                      "a finger goes down on / lifts from a button of the on-screen pad"},
    ScriptCommandSpec{"joystick", "X Y", A::Deflection, &S::Joystick,
                      "a finger lands on the on-screen stick"},
    ScriptCommandSpec{"turn", "DEGREES", A::Degrees, &S::Turn,
                      "turns the view by that many degrees in the next frame (positive turns right)"},
    ScriptCommandSpec{"key-down", "KEY", A::Key, &S::KeyDown, "a keyboard key goes down / up"},
    ScriptCommandSpec{"key-up", "KEY", A::Key, &S::KeyUp, "a keyboard key goes down / up"},
    ScriptCommandSpec{"press", "KEY", A::Key, &S::Press, "the key is down for the next frame only"},
    ScriptCommandSpec{"autoplay", "SECONDS", A::PlaySeconds, &S::Autoplay,
                      "the autoplay bot plays the level until it is decided (won or lost)"},
    ScriptCommandSpec{"expect-player", "FIELD OP NUMBER", A::ExpectPlayer, &S::ExpectPlayer,
                      "the player's state"},
    ScriptCommandSpec{"player", "", A::None, &S::Player, "prints the player's state on one line"},
};

} // namespace

std::span<const ScriptCommandSpec> ScriptCommands() { return kCommands; }

const ScriptCommandSpec* FindScriptCommand(std::string_view word) {
    for (const auto& command : kCommands)
        if (command.word == word) return &command;
    return nullptr;
}
