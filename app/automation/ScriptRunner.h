#pragma once
// The automation script's runner: it keeps the parsed commands and the state of the one that waits,
// and runs each command through its row's step. The steps live by what they do: the frame loop
// and the waits (ScriptRunner.cpp), the player's input (ScriptInputSteps.cpp) and the
// expectations (ScriptExpectSteps.cpp).
#include "app/automation/AutomationScript.h"
#include "app/automation/LevelDriver.h"
#include "app/automation/ScriptCommand.h"
#include "app/automation/ScriptSteps.h"
#include "app/autoplay/LevelPilot.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ExpectedLogLines;

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

class ScriptRunner final : public AutomationScript, private ScriptSteps {
public:
    static constexpr int kScriptPointer = 0;

    explicit ScriptRunner(std::vector<ScriptCommand> commands);
    ~ScriptRunner() override;

    void SetScreenshotTaker(ScreenshotTaker taker) override { screenshot_ = std::move(taker); }
    void SetTapSender(TapSender sender) override { tapSender_ = std::move(sender); }
    Status BeforeFrame(Engine::World& world) override;

private:
    // The frame loop and the waits (ScriptRunner.cpp).
    Step Fail(const ScriptCommand& c, const std::string& found);
    // A command that waits: frames, seconds, or an object's state with a time limit.
    Step Waiting(Engine::World& world);
    // The bot plays the level until it is decided (won or lost), within the time limit.
    Step Autoplaying(Engine::World& world);
    Step WaitFor(const ScriptCommand& c, World& world) override;
    Step Autoplay(const ScriptCommand& c, World& world) override;
    Step Wait(const ScriptCommand& c, World& world) override;
    Step Frames(const ScriptCommand& c, World&) override;
    Step Pause(const ScriptCommand&, World& world) override;
    Step Resume(const ScriptCommand&, World& world) override;
    Step Dump(const ScriptCommand&, World& world) override;
    Step Screenshot(const ScriptCommand& c, World&) override;
    Step Quit(const ScriptCommand&, World&) override;
    std::string LastLogLines() const;

    // The player's input (ScriptInputSteps.cpp).
    Step TapButton(const ScriptCommand& c, Engine::World& world, Engine::Button& button);
    Step Tap(const ScriptCommand& c, World& world) override;
    // A finger goes down on the object's centre, moves by (dx, dy) canvas units in even steps and
    // lifts, all in the next frame: what scrolls a list on a phone.
    Step Swipe(const ScriptCommand& c, World& world) override;
    Step Hold(const ScriptCommand& c, World& world) override;
    Step Release(const ScriptCommand& c, World& world) override;
    Step NoPad(const ScriptCommand& c, World& world);
    Step Joystick(const ScriptCommand& c, World& world) override;
    Step Turn(const ScriptCommand& c, World& world) override;
    Step KeyDown(const ScriptCommand& c, World&) override;
    Step KeyUp(const ScriptCommand& c, World&) override;
    Step Press(const ScriptCommand& c, World&) override;

    // The expectations and reports (ScriptExpectSteps.cpp).
    Step Expect(const ScriptCommand& c, World& world) override;
    Step ExpectState(const ScriptCommand& c, Engine::GameObject& o);
    Step ExpectLog(const ScriptCommand& c, World&) override;
    Step ExpectNoLog(const ScriptCommand& c, World&) override;
    Step ExpectPlayer(const ScriptCommand& c, World& world) override;
    Step Player(const ScriptCommand& c, World& world) override;
    static std::string PlayerLine(const PlayerState& s);

    LevelDriver* Driver(Engine::World& world) { return driver_.Attach(world) ? &driver_ : nullptr; }

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::shared_ptr<ExpectedLogLines> log_;
    ScreenshotTaker screenshot_;
    TapSender tapSender_;
    LevelDriver driver_;
    std::vector<std::string> pressed_;
    bool waiting_ = false;
    long long waitFrames_ = 0;
    double waitUntil_ = 0;
    const ScriptCommand* waitFor_ = nullptr;
    const ScriptCommand* autoplay_ = nullptr;
    LevelPilot pilot_;
};
