#pragma once
// What a script runner does for each command, one step per command word. The command table points
// at these members, so the parser knows the step of every line without linking the runner.
struct ScriptCommand;

namespace Engine {
class World;
}

class ScriptSteps {
public:
    // Continue: the next command runs in this frame; Yield: the next frame comes first; Fail: an
    // expectation failed (the message is printed); End: the script quit.
    enum class Step { Continue, Yield, Fail, End };
    using World = Engine::World;

    virtual Step Tap(const ScriptCommand& c, World& world) = 0;
    virtual Step Swipe(const ScriptCommand& c, World& world) = 0;
    virtual Step Expect(const ScriptCommand& c, World& world) = 0;
    virtual Step ExpectLog(const ScriptCommand& c, World& world) = 0;
    virtual Step ExpectNoLog(const ScriptCommand& c, World& world) = 0;
    virtual Step WaitFor(const ScriptCommand& c, World& world) = 0;
    virtual Step Wait(const ScriptCommand& c, World& world) = 0;
    virtual Step Frames(const ScriptCommand& c, World& world) = 0;
    virtual Step Pause(const ScriptCommand& c, World& world) = 0;
    virtual Step Resume(const ScriptCommand& c, World& world) = 0;
    virtual Step Screenshot(const ScriptCommand& c, World& world) = 0;
    virtual Step Dump(const ScriptCommand& c, World& world) = 0;
    virtual Step Quit(const ScriptCommand& c, World& world) = 0;
    virtual Step Hold(const ScriptCommand& c, World& world) = 0;
    virtual Step Release(const ScriptCommand& c, World& world) = 0;
    virtual Step Joystick(const ScriptCommand& c, World& world) = 0;
    virtual Step Turn(const ScriptCommand& c, World& world) = 0;
    virtual Step KeyDown(const ScriptCommand& c, World& world) = 0;
    virtual Step KeyUp(const ScriptCommand& c, World& world) = 0;
    virtual Step Press(const ScriptCommand& c, World& world) = 0;
    virtual Step Autoplay(const ScriptCommand& c, World& world) = 0;
    virtual Step ExpectPlayer(const ScriptCommand& c, World& world) = 0;
    virtual Step Player(const ScriptCommand& c, World& world) = 0;

protected:
    ~ScriptSteps() = default;
};
