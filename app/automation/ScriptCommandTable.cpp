/*
 * Maps each word of the automation language to the two halves of its work: the function that reads
 * its arguments into a ScriptCommand, and the ScriptSteps member that later carries it out. The
 * parser looks a word up here and stores the row's address in the command; the runner then calls
 * the step through that row, so dispatch needs no branch per command. The two functions of a row
 * must agree on the fields they share: the parse step has to fill what the run step reads. Rows
 * may share a parse step, as `hold` and `release` do, and still run different steps.
 */
#include "app/automation/ScriptCommandTable.h"

#include "app/automation/ScriptArguments.h"

#include <array>

namespace {

namespace A = ScriptArguments;
using S = ScriptSteps;

// The help lines are how docs/automation.md's list starts each command's effect.
constexpr std::array kCommands = {
    ScriptCommandRow{"tap", "NAME", A::ObjectName, &S::Tap,
                     "taps the active, interactable button whose object has that name or path"},
    ScriptCommandRow{"swipe", "NAME DX DY", A::Swipe, &S::Swipe,
                     "a finger goes down on the centre of the object with that name or path, moves by DX, DY "
                     "canvas units"},
    ScriptCommandRow{"expect", "NAME text TEXT", A::Expect, &S::Expect,
                     "the object's text (its own, or the first text inside it) is exactly TEXT"},
    ScriptCommandRow{"expect-log", "TEXT", A::LogText, &S::ExpectLog,
                     "some log line written since the game started contains TEXT"},
    ScriptCommandRow{"expect-no-log", "TEXT", A::LogText, &S::ExpectNoLog,
                     "no log line so far contains TEXT"},
    ScriptCommandRow{"wait-for", "NAME active SECONDS", A::WaitFor, &S::WaitFor,
                     "waits until the object is (not) active; fails when it is not within SECONDS"},
    ScriptCommandRow{"wait", "SECONDS", A::Seconds, &S::Wait, "lets that many simulated seconds pass"},
    ScriptCommandRow{"frames", "N", A::FrameCount, &S::Frames, "lets N frames pass"},
    ScriptCommandRow{"pause", "", A::None, &S::Pause, "sends the application's pause / resume notification"},
    ScriptCommandRow{"resume", "", A::None, &S::Resume,
                     "sends the application's pause / resume notification"},
    ScriptCommandRow{"screenshot", "FILE.png", A::FileName, &S::Screenshot,
                     "writes the current frame as a PNG"},
    ScriptCommandRow{"dump", "", A::None, &S::Dump, "prints the object tree of every loaded object"},
    ScriptCommandRow{"quit", "", A::None, &S::Quit, "asks the application to quit (exit code 0)"},
    ScriptCommandRow{"hold", "BUTTON", A::PadButton, &S::Hold,
                     "a finger goes down on / lifts from a button of the on-screen pad"},
    ScriptCommandRow{"release", "BUTTON", A::PadButton, &S::Release,
                     "a finger goes down on / lifts from a button of the on-screen pad"},
    ScriptCommandRow{"joystick", "X Y", A::Deflection, &S::Joystick, "a finger lands on the on-screen stick"},
    ScriptCommandRow{"turn", "DEGREES", A::Degrees, &S::Turn,
                     "turns the view by that many degrees in the next frame (positive turns right)"},
    ScriptCommandRow{"key-down", "KEY", A::Key, &S::KeyDown, "a keyboard key goes down / up"},
    ScriptCommandRow{"key-up", "KEY", A::Key, &S::KeyUp, "a keyboard key goes down / up"},
    ScriptCommandRow{"press", "KEY", A::Key, &S::Press, "the key is down for the next frame only"},
    ScriptCommandRow{"autoplay", "SECONDS", A::PlaySeconds, &S::Autoplay,
                     "the autoplay bot plays the level until it is decided (won or lost)"},
    ScriptCommandRow{"expect-player", "FIELD OP NUMBER", A::ExpectPlayer, &S::ExpectPlayer,
                     "the player's state"},
    ScriptCommandRow{"player", "", A::None, &S::Player, "prints the player's state on one line"},
};

} // namespace

// The span views a constexpr array that lives as long as the program, so callers may keep it, or
// pointers to its rows.
std::span<const ScriptCommandRow> ScriptCommands() { return kCommands; }

// Linear search by exact, case-sensitive match: `expect` does not find the `expect-log` row, and
// `Tap` finds nothing. The returned pointer stays valid for the whole run, which lets a parsed
// command hold it as its row.
const ScriptCommandRow* FindScriptCommand(std::string_view word) {
    for (const auto& command : kCommands)
        if (command.word == word) return &command;
    // An empty word ends up here too, since no row has one.
    return nullptr;
}
