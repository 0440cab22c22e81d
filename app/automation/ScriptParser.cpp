#include "app/automation/ScriptCommand.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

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

// Finite numbers only: "inf" would wait for ever and "nan" compares false everywhere.
bool ParseNumber(const std::string& text, double& out, bool allowNegative = false) {
    if (text.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && (allowNegative || out >= 0);
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseComparison(const std::string& word, Comparison& out) {
    static const std::pair<const char*, Comparison> table[] = {
        {"=", Comparison::Equal},           {"==", Comparison::Equal},
        {"!=", Comparison::NotEqual},       {"<", Comparison::Less},
        {"<=", Comparison::LessOrEqual},    {">", Comparison::Greater},
        {">=", Comparison::GreaterOrEqual},
    };
    for (const auto& [text, comparison] : table)
        if (word == text) return out = comparison, true;
    return false;
}

// The pad's buttons by number or by what the input reader does with them.
// Script words name keys in one word; the engine knows the keys by the keyboard's own names, some of
// which have two ("left shift").
std::string EngineKeyName(const std::string& word) {
    if (word == "shift" || word == "lshift") return "left shift";
    if (word == "rshift") return "right shift";
    return word;
}

int ParseButton(const std::string& word) {
    if (word == "1") return 1;
    if (word == "2" || word == "fire") return 2;
    if (word == "3" || word == "zoom") return 3;
    if (word == "4" || word == "reload") return 4;
    return 0;
}

bool ParseState(const std::string& word, ScriptState& out) {
    if (word == "active") return out = ScriptState::Active, true;
    if (word == "inactive") return out = ScriptState::Inactive, true;
    if (word == "interactable") return out = ScriptState::Interactable, true;
    if (word == "not-interactable") return out = ScriptState::NotInteractable, true;
    return false;
}

// The most frames a script may wait for: a count that the frame counter can hold.
constexpr double kMaxFrames = 9.0e18;
// A swipe longer than the largest window would leave the screen.
constexpr double kMaxSwipe = 8192;

const char* const kPlayerFields[] = {"health", "loaded", "reserve", "kills", "enemies", "x", "z", "yaw"};

} // namespace

bool Compare(double found, Comparison comparison, double expected) {
    switch (comparison) {
    case Comparison::Equal:
        return found == expected;
    case Comparison::NotEqual:
        return found != expected;
    case Comparison::Less:
        return found < expected;
    case Comparison::LessOrEqual:
        return found <= expected;
    case Comparison::Greater:
        return found > expected;
    case Comparison::GreaterOrEqual:
        return found >= expected;
    }
    return false;
}

const char* ToString(Comparison comparison) {
    switch (comparison) {
    case Comparison::Equal:
        return "=";
    case Comparison::NotEqual:
        return "!=";
    case Comparison::Less:
        return "<";
    case Comparison::LessOrEqual:
        return "<=";
    case Comparison::Greater:
        return ">";
    case Comparison::GreaterOrEqual:
        return ">=";
    }
    return "?";
}

bool ParseScriptLine(const std::string& raw, int number, ScriptCommand& c, std::string& error) {
    c.line = number;
    c.source = Trim(raw);
    // Named references, not a structured binding: the lambdas below capture them.
    const auto split = Word(raw);
    const std::string& word = split.first;
    const std::string& rest = split.second;
    auto bad = [&](const std::string& why) {
        error = "script line " + std::to_string(number) + ": " + why + ": " + c.source;
        return false;
    };
    auto noArgument = [&](ScriptOp op) {
        if (!rest.empty()) return bad(word + " takes no argument");
        c.op = op;
        return true;
    };
    if (word == "tap") {
        if (rest.empty()) return bad("tap needs a name");
        c.op = ScriptOp::Tap;
        c.name = rest;
    } else if (word == "swipe") {
        const auto [name, what] = Word(rest);
        const auto [dx, dy] = Word(what);
        if (name.empty() || !ParseNumber(dx, c.amount, true) || !ParseNumber(dy, c.amount2, true) ||
            std::abs(c.amount) > kMaxSwipe || std::abs(c.amount2) > kMaxSwipe)
            return bad("swipe needs a name and two distances from -8192 to 8192");
        c.op = ScriptOp::Swipe;
        c.name = name;
    } else if (word == "expect") {
        const auto [name, what] = Word(rest);
        const auto [kind, value] = Word(what);
        if (name.empty() || kind.empty()) return bad("expect needs a name and what to expect");
        c.name = name;
        if (kind == "text") {
            c.op = ScriptOp::ExpectText;
            // Everything after "text " is the expected text, inner spaces included.
            const auto at = what.find("text");
            c.text = what.size() > at + 5 ? what.substr(at + 5) : "";
        } else if (kind == "color") {
            c.op = ScriptOp::ExpectColor;
            if (value != "red" && value != "yellow" && value != "white" && value != "magenta")
                return bad("expect ... color takes red, yellow, white or magenta");
            c.text = value;
        } else {
            c.op = ScriptOp::ExpectState;
            if (!value.empty()) return bad("unexpected words after " + kind);
            if (!ParseState(kind, c.state)) return bad("unknown expectation " + kind);
        }
    } else if (word == "screenshot") {
        if (rest.empty()) return bad("screenshot needs a file name");
        c.op = ScriptOp::Screenshot;
        c.name = rest;
    } else if (word == "expect-log" || word == "expect-no-log") {
        if (rest.empty()) return bad(word + " needs a text");
        c.op = word == "expect-log" ? ScriptOp::ExpectLog : ScriptOp::ExpectNoLog;
        c.text = rest;
    } else if (word == "expect-player") {
        const auto [field, what] = Word(rest);
        c.op = ScriptOp::ExpectPlayer;
        c.name = field;
        if (field == "invulnerable" || field == "vulnerable") {
            if (!what.empty()) return bad("unexpected words after " + field);
            return true;
        }
        bool known = false;
        for (const char* f : kPlayerFields)
            known = known || field == f;
        if (!known)
            return bad(
                "expect-player takes health, loaded, reserve, kills, enemies, x, z, yaw, invulnerable or "
                "vulnerable");
        const auto [op, value] = Word(what);
        if (!ParseComparison(op, c.comparison) || !ParseNumber(value, c.amount, true))
            return bad("expect-player " + field + " needs a comparison (= != < <= > >=) and a number");
    } else if (word == "wait-for") {
        const auto [name, what] = Word(rest);
        const auto [kind, seconds] = Word(what);
        if (name.empty() || !ParseState(kind, c.state) ||
            (c.state != ScriptState::Active && c.state != ScriptState::Inactive) ||
            !ParseNumber(seconds, c.amount))
            return bad("wait-for needs a name, active or inactive, and the most seconds to wait");
        c.op = ScriptOp::WaitFor;
        c.name = name;
    } else if (word == "autoplay") {
        if (!ParseNumber(rest, c.amount)) return bad("autoplay needs the most seconds to play");
        c.op = ScriptOp::Autoplay;
    } else if (word == "wait" || word == "frames") {
        if (!ParseNumber(rest, c.amount)) return bad(word + " needs a number that is not negative");
        if (word == "frames" && c.amount > kMaxFrames)
            return bad("frames needs a count that fits a frame counter");
        c.op = word == "wait" ? ScriptOp::Wait : ScriptOp::Frames;
    } else if (word == "hold" || word == "release") {
        c.button = ParseButton(rest);
        if (c.button == 0) return bad(word + " needs a pad button: 1 to 4, fire, zoom or reload");
        c.op = word == "hold" ? ScriptOp::Hold : ScriptOp::Release;
    } else if (word == "joystick") {
        const auto [x, y] = Word(rest);
        if (!ParseNumber(x, c.amount, true) || !ParseNumber(y, c.amount2, true) || std::abs(c.amount) > 1 ||
            std::abs(c.amount2) > 1)
            return bad("joystick needs two numbers from -1 to 1");
        c.op = ScriptOp::Joystick;
    } else if (word == "turn") {
        if (!ParseNumber(rest, c.amount, true)) return bad("turn needs a number of degrees");
        c.op = ScriptOp::Turn;
    } else if (word == "key-down" || word == "key-up" || word == "press") {
        if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
            return bad(word + " needs one key, named in one word (w, space, lshift, ...)");
        c.op = word == "key-down" ? ScriptOp::KeyDown : word == "key-up" ? ScriptOp::KeyUp : ScriptOp::Press;
        c.name = EngineKeyName(rest);
    } else if (word == "pause") {
        return noArgument(ScriptOp::Pause);
    } else if (word == "resume") {
        return noArgument(ScriptOp::Resume);
    } else if (word == "dump") {
        return noArgument(ScriptOp::Dump);
    } else if (word == "player") {
        return noArgument(ScriptOp::Player);
    } else if (word == "quit") {
        return noArgument(ScriptOp::Quit);
    } else {
        return bad("unknown command " + word);
    }
    return true;
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        ScriptCommand c{};
        if (!ParseScriptLine(line, number, c, error)) return false;
        commands.push_back(std::move(c));
    }
    return true;
}
