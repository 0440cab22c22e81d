#include "app/automation/AutomationScript.h"

#include "app/automation/ExpectedLogLines.h"
#include "app/automation/LevelDriver.h"
#include "app/automation/SceneQuery.h"
#include "app/automation/ScriptCommand.h"
#include "app/automation/ScriptCommandTable.h"
#include "app/automation/ScriptSteps.h"
#include "app/autoplay/LevelPilot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

using SceneQuery::Describe;
using SceneQuery::DescribeAll;
using SceneQuery::Find;
using SceneQuery::TextOf;

bool ColorIs(const Engine::Color& c, const std::string& name) {
    if (name == "red") return c.r == 1 && c.g == 0 && c.b == 0;
    if (name == "yellow") return c.r == 1 && c.g > 0.8f && c.b < 0.1f;
    if (name == "white") return c.r == 1 && c.g == 1 && c.b == 1;
    if (name == "magenta") return c.r == 1 && c.g == 0 && c.b == 1;
    return false;
}

std::string Format(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string Describe(const PlayerState& s) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "health %g, loaded %d, reserve %d, kills %d, enemies %d, x %.2f, z %.2f, yaw %.1f%s",
                  static_cast<double>(s.health), s.loaded, s.reserve, s.kills, s.enemies,
                  static_cast<double>(s.x), static_cast<double>(s.z), static_cast<double>(s.yaw),
                  s.invulnerable ? ", invulnerable" : "");
    return line;
}

double Field(const PlayerState& s, const std::string& field) {
    if (field == "health") return s.health;
    if (field == "loaded") return s.loaded;
    if (field == "reserve") return s.reserve;
    if (field == "kills") return s.kills;
    if (field == "enemies") return s.enemies;
    if (field == "x") return s.x;
    if (field == "z") return s.z;
    return s.yaw;
}

class Script : public AutomationScript, private ScriptSteps {
public:
    static constexpr int kScriptPointer = 0;

    explicit Script(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {
        std::vector<std::string> expected;
        for (const auto& c : commands_)
            if (c.spec->word == "expect-log" || c.spec->word == "expect-no-log") expected.push_back(c.text);
        log_ = std::make_shared<ExpectedLogLines>(expected);
        Engine::Log::AddSink(log_);
    }
    ~Script() override { Engine::Log::RemoveSink(log_); }

    void SetScreenshotTaker(ScreenshotTaker taker) override { screenshot_ = std::move(taker); }
    void SetTapSender(TapSender sender) override { tapSender_ = std::move(sender); }

    Status BeforeFrame(Engine::World& world) override {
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
            const ScriptCommand& c = commands_[next_++];
            switch ((this->*c.spec->run)(c, world)) {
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

private:
    Step Fail(const ScriptCommand& c, const std::string& found) {
        std::fprintf(stderr, "script line %d: %s: %s\n", c.line, c.source.c_str(), found.c_str());
        std::fflush(stderr);
        return Step::Fail;
    }

    // A command that waits: frames, seconds, or an object's state with a time limit.
    Step Waiting(Engine::World& world) {
        if (waitFrames_ > 0) {
            --waitFrames_;
            return Step::Yield;
        }
        if (autoplay_) return Autoplaying(world);
        if (waitFor_) {
            const ScriptCommand& c = *waitFor_;
            const auto found = Find(world, c.name);
            const bool active = !found.empty() && found.front()->ActiveInHierarchy();
            if (active == (c.state == ScriptState::Active)) {
                waiting_ = false;
                waitFor_ = nullptr;
                return Step::Continue;
            }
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
    Step Autoplaying(Engine::World& world) {
        const ScriptCommand& c = *autoplay_;
        auto* driver = Driver(world);
        auto* controller = driver ? driver->Controller() : nullptr;
        if (controller && controller->isGameover) {
            pilot_.Release();
            waiting_ = false;
            autoplay_ = nullptr;
            return Step::Continue;
        }
        if (world.realTime() + 1e-9 >= waitUntil_) {
            pilot_.Release();
            return Fail(c, driver ? "the level is still being played: " + Describe(driver->State())
                                  : "no level in scene " + world.ActiveScene().name);
        }
        if (driver) pilot_.Step(world, *driver, driver->State());
        return Step::Yield;
    }

    Step TapButton(const ScriptCommand& c, Engine::World& world, Engine::Button& button) {
        auto* rect = button.GetComponent<Engine::RectTransform>();
        if (!rect)
            return Fail(c, "the button has no rectangle on the screen: " + Describe(button.gameObject()));
        const Engine::Vector2 centre = rect->ScreenRect().Center();
        if (Engine::PointerRouter::ClickTargetAt(world, centre) != &button) {
            Engine::GameObject* top = Engine::PointerRouter::TopmostAt(world, centre);
            return Fail(c, top ? "covered by " + Describe(*top)
                               : "its centre is off the screen or shows nothing");
        }
        if (tapSender_) {
            tapSender_(centre);
            return Step::Yield;
        }
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Down, kScriptPointer, centre});
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Up, kScriptPointer, centre});
        return Step::Yield;
    }

    // A finger goes down on the object's centre, moves by (dx, dy) canvas units in even steps and
    // lifts, all in the next frame: what scrolls a list on a phone.
    Step Swipe(const ScriptCommand& c, Engine::World& world) override {
        const auto found = Find(world, c.name);
        if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
        Engine::GameObject* object = nullptr;
        for (auto* o : found)
            if (o->ActiveInHierarchy() && o->GetComponent<Engine::RectTransform>())
                object = object ? object : o;
        if (!object) return Fail(c, "no active object on the screen; found " + DescribeAll(found));
        const Engine::Vector2 from = object->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::GameObject* top = Engine::PointerRouter::TopmostAt(world, from);
        if (!top) return Fail(c, "its centre is off the screen or shows nothing");
        if (top != object && !top->IsDescendantOf(*object)) return Fail(c, "covered by " + Describe(*top));
        const Engine::Vector2 by{static_cast<float>(c.amount), static_cast<float>(c.amount2)};
        constexpr int kSteps = 8;
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Down, kScriptPointer, from});
        for (int i = 1; i <= kSteps; ++i)
            world.QueuePointerEvent({Engine::PointerEvent::Kind::Drag, kScriptPointer,
                                     from + by * (static_cast<float>(i) / kSteps)});
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Up, kScriptPointer, from + by});
        return Step::Yield;
    }

    LevelDriver* Driver(Engine::World& world) { return driver_.Attach(world) ? &driver_ : nullptr; }

    Step Tap(const ScriptCommand& c, World& world) override {
        const auto found = Find(world, c.name);
        if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
        for (auto* o : found)
            if (auto* b = o->GetComponent<Engine::Button>(); b && b->IsInteractable())
                return TapButton(c, world, *b);
        return Fail(c, "no active, interactable button; found " + DescribeAll(found));
    }

    Step Expect(const ScriptCommand& c, World& world) override {
        const auto found = Find(world, c.name);
        if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
        if (c.expectation == Expectation::State) return ExpectState(c, *found.front());
        auto* text = TextOf(*found.front());
        if (!text) return Fail(c, "no text on " + Describe(*found.front()));
        if (c.expectation == Expectation::Text && text->text != c.text)
            return Fail(c, "found text \"" + text->text + "\" on " + found.front()->Path());
        if (c.expectation == Expectation::Color && !ColorIs(text->color, c.text)) {
            const auto& k = text->color;
            return Fail(c, "found colour (" + Format(k.r) + ", " + Format(k.g) + ", " + Format(k.b) +
                               ") on " + found.front()->Path());
        }
        return Step::Continue;
    }

    Step ExpectState(const ScriptCommand& c, Engine::GameObject& o) {
        bool ok = false;
        switch (c.state) {
        case ScriptState::Active:
            ok = o.ActiveInHierarchy();
            break;
        case ScriptState::Inactive:
            ok = !o.ActiveInHierarchy();
            break;
        case ScriptState::Interactable:
        case ScriptState::NotInteractable: {
            auto* b = o.GetComponent<Engine::Button>();
            if (!b) return Fail(c, "not a button: " + Describe(o));
            ok = b->IsInteractable() == (c.state == ScriptState::Interactable);
            break;
        }
        }
        return ok ? Step::Continue : Fail(c, "found " + Describe(o));
    }

    Step ExpectLog(const ScriptCommand& c, World&) override {
        return log_->FirstHolding(c.text) ? Step::Continue
                                          : Fail(c, "no log line contains it" + LastLogLines());
    }

    Step ExpectNoLog(const ScriptCommand& c, World&) override {
        const auto match = log_->FirstHolding(c.text);
        return match ? Fail(c, "the log has \"" + *match + "\"") : Step::Continue;
    }

    Step ExpectPlayer(const ScriptCommand& c, World& world) override {
        auto* driver = Driver(world);
        if (!driver) return Fail(c, "no player in scene " + world.ActiveScene().name);
        const PlayerState s = driver->State();
        bool ok = false;
        if (c.name == "invulnerable" || c.name == "vulnerable")
            ok = s.invulnerable == (c.name == "invulnerable");
        else
            ok = Compare(Field(s, c.name), c.comparison, c.amount);
        return ok ? Step::Continue : Fail(c, "found " + Describe(s));
    }

    Step Player(const ScriptCommand& c, World& world) override {
        auto* driver = Driver(world);
        if (!driver) return Fail(c, "no player in scene " + world.ActiveScene().name);
        std::printf("player: %s\n", Describe(driver->State()).c_str());
        std::fflush(stdout);
        return Step::Continue;
    }

    Step Hold(const ScriptCommand& c, World& world) override {
        auto* driver = Driver(world);
        return driver && driver->HoldButton(c.button) ? Step::Continue : NoPad(c, world);
    }

    Step Release(const ScriptCommand& c, World& world) override {
        auto* driver = Driver(world);
        return driver && driver->ReleaseButton(c.button) ? Step::Continue : NoPad(c, world);
    }

    Step NoPad(const ScriptCommand& c, World& world) {
        return Fail(c, "no button pad in scene " + world.ActiveScene().name);
    }

    Step Joystick(const ScriptCommand& c, World& world) override {
        auto* driver = Driver(world);
        const Engine::Vector2 v{static_cast<float>(c.amount), static_cast<float>(c.amount2)};
        return driver && driver->SetJoystick(v) ? Step::Continue
                                                : Fail(c, "no joystick in scene " + world.ActiveScene().name);
    }

    Step Turn(const ScriptCommand& c, World& world) override {
        auto* driver = Driver(world);
        return driver && driver->Turn(static_cast<float>(c.amount))
                   ? Step::Continue
                   : Fail(c, "no player in scene " + world.ActiveScene().name);
    }

    Step KeyDown(const ScriptCommand& c, World&) override {
        LevelDriver::Key(c.name, true);
        return Step::Continue;
    }

    Step KeyUp(const ScriptCommand& c, World&) override {
        LevelDriver::Key(c.name, false);
        return Step::Continue;
    }

    Step Press(const ScriptCommand& c, World&) override {
        // Down for the coming frame, up before the one after.
        LevelDriver::Key(c.name, true);
        pressed_.push_back(c.name);
        return Step::Continue;
    }

    Step WaitFor(const ScriptCommand& c, World& world) override {
        waiting_ = true;
        waitFrames_ = 0;
        waitFor_ = &c;
        waitUntil_ = world.realTime() + c.amount;
        return Waiting(world) == Step::Continue ? Step::Continue : Step::Yield;
    }

    Step Autoplay(const ScriptCommand& c, World& world) override {
        waiting_ = true;
        waitFrames_ = 0;
        autoplay_ = &c;
        pilot_ = LevelPilot();
        waitUntil_ = world.realTime() + c.amount;
        return Autoplaying(world) == Step::Continue ? Step::Continue : Step::Yield;
    }

    Step Wait(const ScriptCommand& c, World& world) override {
        waiting_ = true;
        waitFrames_ = 0;
        waitUntil_ = world.realTime() + c.amount;
        return Step::Yield;
    }

    Step Frames(const ScriptCommand& c, World&) override {
        if (c.amount < 1) return Step::Continue;
        waiting_ = true;
        waitUntil_ = 0;
        // This call already lets one frame pass.
        waitFrames_ = static_cast<long long>(c.amount) - 1;
        return Step::Yield;
    }

    Step Pause(const ScriptCommand&, World& world) override {
        world.SendPause(true);
        return Step::Continue;
    }

    Step Resume(const ScriptCommand&, World& world) override {
        world.SendPause(false);
        return Step::Continue;
    }

    Step Dump(const ScriptCommand&, World& world) override {
        std::fputs(SceneQuery::Dump(world).c_str(), stdout);
        std::fflush(stdout);
        return Step::Continue;
    }

    Step Screenshot(const ScriptCommand& c, World&) override {
        std::string error = "this host draws no frames";
        if (!screenshot_ || !screenshot_(c.name, error)) return Fail(c, error);
        return Step::Continue;
    }

    Step Quit(const ScriptCommand&, World&) override {
        Engine::Application::Quit(0);
        return Step::End;
    }

    std::string LastLogLines() const {
        const auto lines = log_->Recent();
        if (lines.empty()) return " (the log is empty)";
        std::string d = "; the last lines were:";
        for (const auto& line : lines)
            d += " \"" + line + "\"";
        return d;
    }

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

} // namespace

std::unique_ptr<AutomationScript> AutomationScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // A folder opens as a stream on some systems and reads as an empty script that passes.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script " + path + ": it is a folder";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "cannot read script " + path;
        return nullptr;
    }
    return Parse(text, error);
}

std::unique_ptr<AutomationScript> AutomationScript::Parse(std::string_view text, std::string& error) {
    std::vector<ScriptCommand> commands;
    if (!ParseScript(text, commands, error)) return nullptr;
    return std::make_unique<Script>(std::move(commands));
}
