#include "app/automation/AutomationScript.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

enum class Op {
    Tap,
    ExpectText,
    ExpectState,
    ExpectLog,
    Wait,
    Frames,
    Pause,
    Resume,
    Dump,
    Screenshot,
    Quit
};
enum class State { Active, Inactive, Interactable, NotInteractable };

struct Command {
    Op op;
    int line = 0;
    std::string source; // the line as written, for messages
    std::string name;
    std::string text;
    State state = State::Active;
    double amount = 0;
};

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string, std::string> Word(const std::string& s) {
    const auto t = Trim(s);
    const auto space = t.find_first_of(" \t");
    if (space == std::string::npos) return {t, ""};
    return {t.substr(0, space), Trim(t.substr(space + 1))};
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        // "inf" would wait for ever and "nan" compares false everywhere.
        return used == text.size() && std::isfinite(out) && out >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

// The most frames a script may wait for: a count that the frame counter can hold.
constexpr double MaxFrames = 9.0e18;

void Collect(Engine::GameObject& object, std::vector<Engine::GameObject*>& out) {
    out.push_back(&object);
    for (auto* child : object.Children())
        Collect(*child, out);
}

bool EndsWithPath(const std::string& path, const std::string& name) {
    if (path == name) return true;
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

// Objects whose name is NAME, or whose path is NAME or ends with "/NAME"; active ones first.
std::vector<Engine::GameObject*> Find(const Engine::World& world, const std::string& name) {
    std::vector<Engine::GameObject*> all;
    for (auto* root : world.RootObjects())
        Collect(*root, all);
    std::vector<Engine::GameObject*> active, inactive;
    const bool isPath = name.find('/') != std::string::npos;
    for (auto* o : all) {
        const bool match = isPath ? EndsWithPath(o->Path(), name) : o->Name() == name;
        if (match) (o->ActiveInHierarchy() ? active : inactive).push_back(o);
    }
    active.insert(active.end(), inactive.begin(), inactive.end());
    return active;
}

Engine::Text* TextOf(const Engine::GameObject& object) {
    if (auto* t = object.GetComponent<Engine::Text>()) return t;
    return object.GetComponentInChildren<Engine::Text>(true);
}

std::string Describe(const Engine::GameObject& object) {
    std::string d = object.Path() + (object.ActiveInHierarchy() ? " (active" : " (inactive");
    if (auto* b = object.GetComponent<Engine::Button>())
        d += b->IsInteractable() ? ", interactable" : ", not interactable";
    if (auto* t = TextOf(object)) d += ", text \"" + t->text + "\"";
    return d + ")";
}

std::string DescribeAll(const std::vector<Engine::GameObject*>& found) {
    std::string d;
    for (std::size_t i = 0; i < found.size() && i < 5; ++i)
        d += (i ? "; " : "") + Describe(*found[i]);
    if (found.size() > 5) d += "; ...";
    return d;
}

void Dump(const Engine::GameObject& object, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.Name() +
           (object.ActiveSelf() ? "" : " [inactive]");
    if (auto* b = object.GetComponent<Engine::Button>())
        out += b->IsInteractable() ? " [button]" : " [button, not interactable]";
    if (auto* t = object.GetComponent<Engine::Text>()) out += " \"" + t->text + "\"";
    out += "\n";
    for (auto* child : object.Children())
        Dump(*child, depth + 1, out);
}

class Script : public AutomationScript {
public:
    static constexpr int kScriptPointer = 0;

    explicit Script(std::vector<Command> commands) : commands_(std::move(commands)) {
        log_ = std::make_shared<Engine::CaptureSink>();
        Engine::Log::AddSink(log_);
    }
    ~Script() override { Engine::Log::RemoveSink(log_); }

    void SetScreenshotTaker(ScreenshotTaker taker) override { screenshot_ = std::move(taker); }
    void SetTapSender(TapSender sender) override { tapSender_ = std::move(sender); }

    Status BeforeFrame(Engine::World& world) override {
        if (waiting_) {
            if (waitFrames_ > 0) {
                --waitFrames_;
                return Status::Running;
            }
            if (waitUntil_ > 0 && world.realTime() + 1e-9 < waitUntil_) return Status::Running;
            waiting_ = false;
        }
        while (next_ < commands_.size()) {
            const Command& c = commands_[next_++];
            switch (Run(c, world)) {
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
    enum class Step { Continue, Yield, Fail, End };

    Step Fail(const Command& c, const std::string& found) {
        std::fprintf(stderr, "script line %d: %s: %s\n", c.line, c.source.c_str(), found.c_str());
        std::fflush(stderr);
        return Step::Fail;
    }

    Step Run(const Command& c, Engine::World& world) {
        switch (c.op) {
        case Op::Tap: {
            const auto found = Find(world, c.name);
            if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
            for (auto* o : found)
                if (auto* b = o->GetComponent<Engine::Button>(); b && b->IsInteractable())
                    return Tap(c, world, *b);
            return Fail(c, "no active, interactable button; found " + DescribeAll(found));
        }
        case Op::ExpectText: {
            const auto found = Find(world, c.name);
            if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
            auto* text = TextOf(*found.front());
            if (!text) return Fail(c, "no text on " + Describe(*found.front()));
            if (text->text != c.text)
                return Fail(c, "found text \"" + text->text + "\" on " + found.front()->Path());
            return Step::Continue;
        }
        case Op::ExpectState: {
            const auto found = Find(world, c.name);
            if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
            Engine::GameObject& o = *found.front();
            bool ok = false;
            switch (c.state) {
            case State::Active:
                ok = o.ActiveInHierarchy();
                break;
            case State::Inactive:
                ok = !o.ActiveInHierarchy();
                break;
            case State::Interactable:
            case State::NotInteractable: {
                auto* b = o.GetComponent<Engine::Button>();
                if (!b) return Fail(c, "not a button: " + Describe(o));
                ok = b->IsInteractable() == (c.state == State::Interactable);
                break;
            }
            }
            return ok ? Step::Continue : Fail(c, "found " + Describe(o));
        }
        case Op::ExpectLog:
            for (const auto& line : log_->Lines())
                if (line.text.find(c.text) != std::string::npos) return Step::Continue;
            return Fail(c, "no log line contains it" + LastLogLines());
        case Op::Wait:
            waiting_ = true;
            waitFrames_ = 0;
            waitUntil_ = world.realTime() + c.amount;
            return Step::Yield;
        case Op::Frames:
            if (c.amount < 1) return Step::Continue;
            waiting_ = true;
            waitUntil_ = 0;
            // This call already lets one frame pass.
            waitFrames_ = static_cast<long long>(c.amount) - 1;
            return Step::Yield;
        case Op::Pause:
            world.SendPause(true);
            return Step::Continue;
        case Op::Resume:
            world.SendPause(false);
            return Step::Continue;
        case Op::Dump: {
            std::string out = "scene " + world.ActiveScene().name + "\n";
            for (auto* root : world.RootObjects())
                Dump(*root, 1, out);
            std::fputs(out.c_str(), stdout);
            std::fflush(stdout);
            return Step::Continue;
        }
        case Op::Screenshot: {
            std::string error = "this host draws no frames";
            if (!screenshot_ || !screenshot_(c.name, error)) return Fail(c, error);
            return Step::Continue;
        }
        case Op::Quit:
            Engine::Application::Quit(0);
            return Step::End;
        }
        return Step::Continue;
    }

    // A finger down and up at the button's centre, dispatched by the next frame like a player's tap.
    // A control that another element covers would not get the tap on a phone either; the script
    // says so instead of tapping what lies on top.
    Step Tap(const Command& c, Engine::World& world, Engine::Button& button) {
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

    std::string LastLogLines() const {
        const auto lines = log_->Lines();
        if (lines.empty()) return " (the log is empty)";
        std::string d = "; the last lines were:";
        for (std::size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
            d += " \"" + lines[i].text + "\"";
        return d;
    }

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::shared_ptr<Engine::CaptureSink> log_;
    ScreenshotTaker screenshot_;
    TapSender tapSender_;
    bool waiting_ = false;
    long long waitFrames_ = 0;
    double waitUntil_ = 0;
};

bool ParseLine(const std::string& raw, int number, Command& c, std::string& error) {
    c.line = number;
    c.source = Trim(raw);
    const auto [word, rest] = Word(raw);
    auto bad = [&](const std::string& why) {
        error = "script line " + std::to_string(number) + ": " + why + ": " + c.source;
        return false;
    };
    if (word == "tap") {
        if (rest.empty()) return bad("tap needs a name");
        c.op = Op::Tap;
        c.name = rest;
    } else if (word == "expect") {
        const auto [name, what] = Word(rest);
        const auto [kind, value] = Word(what);
        if (name.empty() || kind.empty()) return bad("expect needs a name and what to expect");
        c.name = name;
        if (kind == "text") {
            c.op = Op::ExpectText;
            // Everything after "text " is the expected text, inner spaces included.
            const auto at = what.find("text");
            c.text = what.size() > at + 5 ? what.substr(at + 5) : "";
        } else {
            c.op = Op::ExpectState;
            if (!value.empty()) return bad("unexpected words after " + kind);
            if (kind == "active")
                c.state = State::Active;
            else if (kind == "inactive")
                c.state = State::Inactive;
            else if (kind == "interactable")
                c.state = State::Interactable;
            else if (kind == "not-interactable")
                c.state = State::NotInteractable;
            else
                return bad("unknown expectation " + kind);
        }
    } else if (word == "screenshot") {
        if (rest.empty()) return bad("screenshot needs a file name");
        c.op = Op::Screenshot;
        c.name = rest;
    } else if (word == "expect-log") {
        if (rest.empty()) return bad("expect-log needs a text");
        c.op = Op::ExpectLog;
        c.text = rest;
    } else if (word == "wait" || word == "frames") {
        if (!ParseNumber(rest, c.amount)) return bad(word + " needs a number that is not negative");
        if (word == "frames" && c.amount > MaxFrames)
            return bad("frames needs a count that fits a frame counter");
        c.op = word == "wait" ? Op::Wait : Op::Frames;
    } else if (word == "pause" || word == "resume" || word == "dump" || word == "quit") {
        if (!rest.empty()) return bad(word + " takes no argument");
        c.op = word == "pause"    ? Op::Pause
               : word == "resume" ? Op::Resume
               : word == "dump"   ? Op::Dump
                                  : Op::Quit;
    } else {
        return bad("unknown command " + word);
    }
    return true;
}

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
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::istringstream in{std::string(text)};
    std::vector<Command> commands;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        Command c{};
        if (!ParseLine(line, number, c, error)) return nullptr;
        commands.push_back(std::move(c));
    }
    return std::make_unique<Script>(std::move(commands));
}
