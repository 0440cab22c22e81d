/*
 * Runs a parsed script against the world, one BeforeFrame call per frame. Each call lifts the keys
 * pressed for the last frame, lets a waiting command check its condition, then runs commands until
 * one yields, fails or ends the script. A command that waits sets waiting_ plus its own state, and
 * Waiting tests that state in a fixed order: frame count, autoplay, object, deadline. Whoever
 * starts a wait therefore has to reset what would be picked up ahead of it.
 */
#include "app/automation/ScriptRunner.h"

#include "app/automation/ExpectedLogLines.h"
#include "app/automation/SceneQuery.h"
#include "app/automation/ScriptCommandTable.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/level/GameController.h"

#include <cstdio>

using SceneQuery::Describe;
using SceneQuery::Find;

// Each command must have its row set, since the row is read here. The texts are gathered in
// advance so that the collector knows them before the first command runs.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {
    std::vector<std::string> expected;
    for (const auto& c : commands_)
        if (c.row->word == "expect-log" || c.row->word == "expect-no-log") expected.push_back(c.text);
    log_ = std::make_shared<ExpectedLogLines>(expected);
    Engine::Log::AddSink(log_);
}

ScriptRunner::~ScriptRunner() { Engine::Log::RemoveSink(log_); }

AutomationScript::Status ScriptRunner::BeforeFrame(Engine::World& world) {
    // Done ahead of the wait check, because a key from `press` must come up after one frame even
    // if the next command waits.
    for (const auto& key : pressed_)
        LevelDriver::Key(key, false);
    pressed_.clear();
    if (waiting_) {
        switch (Waiting(world)) {
        case Step::Yield:
            return Status::Running;
        case Step::Fail:
            return Status::Failed;
        default:
            break;
        }
    }
    while (next_ < commands_.size()) {
        // next_ moves on before the step runs, so a command that yields is not started again;
        // Waiting carries it on instead.
        const ScriptCommand& c = commands_[next_++];
        switch ((this->*c.row->run)(c, world)) {
        case Step::Continue:
            break;
        case Step::Yield:
            return Status::Running;
        case Step::Fail:
            return Status::Failed;
        case Step::End:
            return Status::Finished;
        }
    }
    return Status::Finished;
}

ScriptRunner::Step ScriptRunner::Fail(const ScriptCommand& c, const std::string& found) {
    std::fprintf(stderr, "script line %d: %s: %s\n", c.line, c.source.c_str(), found.c_str());
    std::fflush(stderr);
    return Step::Fail;
}

// A command that waits: frames, seconds, or an object's state with a time limit.
ScriptRunner::Step ScriptRunner::Waiting(Engine::World& world) {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return Step::Yield;
    }
    if (autoplay_) return Autoplaying(world);
    if (waitFor_) {
        const ScriptCommand& c = *waitFor_;
        const auto found = Find(world, c.name);
        // A missing object counts as not active, so a wait for inactivity also ends when the
        // object is gone.
        const bool active = !found.empty() && found.front()->ActiveInHierarchy();
        if (active == (c.state == ScriptState::Active)) {
            waiting_ = false;
            waitFor_ = nullptr;
            return Step::Continue;
        }
        // Checked after the state, so a change seen right at the deadline still counts. The 1e-9
        // absorbs rounding in the clock: 1.9999999999 passes for 2.
        if (world.realTime() + 1e-9 >= waitUntil_)
            return Fail(c, found.empty() ? "no object named " + c.name + " in the scene"
                                         : "still " + Describe(*found.front()));
        return Step::Yield;
    }
    if (waitUntil_ > 0 && world.realTime() + 1e-9 < waitUntil_) return Step::Yield;
    waiting_ = false;
    return Step::Continue;
}

// The bot plays the level until it is decided (won or lost), within the time limit.
ScriptRunner::Step ScriptRunner::Autoplaying(Engine::World& world) {
    const ScriptCommand& c = *autoplay_;
    auto* driver = Driver(world);
    auto* controller = driver ? driver->Controller() : nullptr;
    // A decided level wins over an expired limit, as this comes first.
    if (controller && controller->isGameover) {
        pilot_.Release();
        waiting_ = false;
        autoplay_ = nullptr;
        return Step::Continue;
    }
    if (world.realTime() + 1e-9 >= waitUntil_) {
        pilot_.Release();
        return Fail(c, driver ? "the level is still being played: " + PlayerLine(driver->State())
                              : "no level in scene " + world.ActiveScene().name);
    }
    // Without a driver the step just yields until the limit, which gives a level time to appear.
    if (driver) pilot_.Step(world, *driver, driver->State());
    return Step::Yield;
}

ScriptRunner::Step ScriptRunner::WaitFor(const ScriptCommand& c, World& world) {
    waiting_ = true;
    waitFrames_ = 0;
    // Points into commands_, so that vector must not change while a wait is running.
    waitFor_ = &c;
    waitUntil_ = world.realTime() + c.amount;
    // Checked at once, so a condition that already holds costs no frame.
    return Waiting(world) == Step::Continue ? Step::Continue : Step::Yield;
}

ScriptRunner::Step ScriptRunner::Autoplay(const ScriptCommand& c, World& world) {
    waiting_ = true;
    waitFrames_ = 0;
    autoplay_ = &c;
    // A new pilot carries nothing over from an earlier `autoplay`.
    pilot_ = LevelPilot();
    waitUntil_ = world.realTime() + c.amount;
    return Autoplaying(world) == Step::Continue ? Step::Continue : Step::Yield;
}

ScriptRunner::Step ScriptRunner::Wait(const ScriptCommand& c, World& world) {
    waiting_ = true;
    waitFrames_ = 0;
    waitUntil_ = world.realTime() + c.amount;
    // Yields without checking the time, so even `wait 0` lets a frame pass.
    return Step::Yield;
}

ScriptRunner::Step ScriptRunner::Frames(const ScriptCommand& c, World&) {
    if (c.amount < 1) return Step::Continue;
    waiting_ = true;
    // A `wait-for` that ended early leaves its deadline behind, and Waiting would hold the script
    // until then.
    waitUntil_ = 0;
    // This call already lets one frame pass.
    waitFrames_ = static_cast<long long>(c.amount) - 1;
    // For `frames 3` the count is now 2: this yield and two from Waiting make three frames.
    return Step::Yield;
}

ScriptRunner::Step ScriptRunner::Pause(const ScriptCommand&, World& world) {
    world.SendPause(true);
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::Resume(const ScriptCommand&, World& world) {
    world.SendPause(false);
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::Dump(const ScriptCommand&, World& world) {
    std::fputs(SceneQuery::Dump(world).c_str(), stdout);
    std::fflush(stdout);
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::Screenshot(const ScriptCommand& c, World&) {
    // Stands when no screenshot taker is set; a taker receives the string to report its own error.
    std::string error = "this host draws no frames";
    if (!screenshot_ || !screenshot_(c.name, error)) return Fail(c, error);
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::Quit(const ScriptCommand&, World&) {
    Engine::Application::Quit(0);
    return Step::End;
}

std::string ScriptRunner::LastLogLines() const {
    const auto lines = log_->Recent();
    if (lines.empty()) return " (the log is empty)";
    std::string d = "; the last lines were:";
    for (const auto& line : lines)
        d += " \"" + line + "\"";
    return d;
}
