/*
 * Checks the words after a script command and stores them in a ScriptCommand. The parsers share
 * one signature and return true, or false with the reason in why. They split the text with Word,
 * which trims both halves, and leave numbers, states and comparisons to the helpers at the top. A
 * refused command may already be partly filled, so its fields count only after true.
 */
#include "app/automation/ScriptArguments.h"

#include "app/automation/ScriptCommand.h"

#include <cmath>
#include <stdexcept>

namespace ScriptArguments {
namespace {

// Finite numbers only: "inf" would wait for ever and "nan" compares false everywhere.
bool ParseNumber(const std::string& text, double& out, bool allowNegative = false) {
    if (text.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        // stod stops at the first character it cannot use, so the whole text must have been
        // consumed: "1.5s" uses 3 of 4 characters and is refused, and so is "1 2". out may be
        // written even when the result is false.
        return used == text.size() && std::isfinite(out) && (allowNegative || out >= 0);
    } catch (const std::exception&) {
        // stod throws both for text without a number and for one too large for a double, such as
        // 1e999.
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

// Script words name keys in one word; the engine knows the keys by the keyboard's own names, some of
// which have two ("left shift").
std::string EngineKeyName(const std::string& word) {
    if (word == "shift" || word == "lshift") return "left shift";
    if (word == "rshift") return "right shift";
    // Other words pass through unchecked, so a misspelt key is not refused here.
    return word;
}

// The pad's buttons by number or by what the input reader does with them.
int ParseButton(const std::string& word) {
    if (word == "1") return 1;
    if (word == "2" || word == "fire") return 2;
    if (word == "3" || word == "zoom") return 3;
    if (word == "4" || word == "reload") return 4;
    // Zero stands for an unknown word, which PadButton relies on.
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

// ExpectPlayer compares these with a number; invulnerable and vulnerable take none and are handled
// apart.
const char* const kPlayerFields[] = {"health", "loaded", "reserve", "kills", "enemies", "x", "z", "yaw"};

// Returns false so that a parser can set the reason and fail in one expression, as in "check ||
// Refuse(...)".
bool Refuse(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

} // namespace

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    // Text of blanks alone has no first character to keep, and npos must not reach substr.
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the first word: "  Menu  text Hi " gives "Menu" and "text Hi". Blanks inside the
// second half stay as they are, and it is empty when there is one word.
std::pair<std::string, std::string> Word(const std::string& s) {
    const auto t = Trim(s);
    const auto space = t.find_first_of(" \t");
    if (space == std::string::npos) return {t, ""};
    return {t.substr(0, space), Trim(t.substr(space + 1))};
}

bool None(const std::string& word, const std::string& rest, ScriptCommand&, std::string& why) {
    return rest.empty() || Refuse(why, word + " takes no argument");
}

// The whole rest is the name, so it may hold spaces; the parsers that expect more after the name
// end it at the first blank.
bool ObjectName(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why) {
    if (rest.empty()) return Refuse(why, word + " needs a name");
    c.name = rest;
    return true;
}

bool FileName(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why) {
    if (rest.empty()) return Refuse(why, word + " needs a file name");
    c.name = rest;
    return true;
}

bool LogText(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why) {
    if (rest.empty()) return Refuse(why, word + " needs a text");
    c.text = rest;
    return true;
}

bool Swipe(const std::string&, const std::string& rest, ScriptCommand& c, std::string& why) {
    const auto [name, what] = Word(rest);
    const auto [dx, dy] = Word(what);
    // dy holds everything after dx, so a surplus word fails as a number: "Stick 10 20 30" leaves
    // "20 30".
    if (name.empty() || !ParseNumber(dx, c.amount, true) || !ParseNumber(dy, c.amount2, true) ||
        std::abs(c.amount) > kMaxSwipe || std::abs(c.amount2) > kMaxSwipe)
        return Refuse(why, "swipe needs a name and two distances from -8192 to 8192");
    c.name = name;
    return true;
}

bool Expect(const std::string&, const std::string& rest, ScriptCommand& c, std::string& why) {
    const auto [name, what] = Word(rest);
    const auto [kind, value] = Word(what);
    if (name.empty() || kind.empty()) return Refuse(why, "expect needs a name and what to expect");
    c.name = name;
    if (kind == "text") {
        c.expectation = Expectation::Text;
        // Everything after "text " is the expected text, inner spaces included.
        const auto at = what.find("text");
        // Cut from what, not taken from value, because Word trims: "text  Hi" expects " Hi" with
        // its extra space. The 5 is "text" and one separator; a bare "text" expects an empty text.
        c.text = what.size() > at + 5 ? what.substr(at + 5) : "";
    } else if (kind == "color") {
        c.expectation = Expectation::Color;
        if (value != "red" && value != "yellow" && value != "white" && value != "magenta")
            return Refuse(why, "expect ... color takes red, yellow, white or magenta");
        c.text = value;
    } else {
        c.expectation = Expectation::State;
        // A state stands alone, so "active now" is refused and not read as "active".
        if (!value.empty()) return Refuse(why, "unexpected words after " + kind);
        if (!ParseState(kind, c.state)) return Refuse(why, "unknown expectation " + kind);
    }
    return true;
}

bool ExpectPlayer(const std::string&, const std::string& rest, ScriptCommand& c, std::string& why) {
    const auto [field, what] = Word(rest);
    // Stored before the checks because the two words below return early and have no other field to
    // fill.
    c.name = field;
    if (field == "invulnerable" || field == "vulnerable")
        return what.empty() || Refuse(why, "unexpected words after " + field);
    bool known = false;
    for (const char* f : kPlayerFields)
        known = known || field == f;
    if (!known)
        return Refuse(
            why, "expect-player takes health, loaded, reserve, kills, enemies, x, z, yaw, invulnerable or "
                 "vulnerable");
    // The comparison needs blanks around it: "health >= 50" splits into ">=" and "50", while
    // "health >=50" leaves ">=50", which the table does not hold.
    const auto [op, value] = Word(what);
    if (!ParseComparison(op, c.comparison) || !ParseNumber(value, c.amount, true))
        return Refuse(why, "expect-player " + field + " needs a comparison (= != < <= > >=) and a number");
    return true;
}

bool WaitFor(const std::string&, const std::string& rest, ScriptCommand& c, std::string& why) {
    const auto [name, what] = Word(rest);
    const auto [kind, seconds] = Word(what);
    // The order matters: c.state is set by ParseState, so it may be compared only after that
    // succeeded. The interactable states parse but are refused, as only active and inactive can be
    // waited for.
    if (name.empty() || !ParseState(kind, c.state) ||
        (c.state != ScriptState::Active && c.state != ScriptState::Inactive) ||
        !ParseNumber(seconds, c.amount))
        return Refuse(why, "wait-for needs a name, active or inactive, and the most seconds to wait");
    c.name = name;
    return true;
}

bool Seconds(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why) {
    return ParseNumber(rest, c.amount) || Refuse(why, word + " needs a number that is not negative");
}

bool PlaySeconds(const std::string&, const std::string& rest, ScriptCommand& c, std::string& why) {
    return ParseNumber(rest, c.amount) || Refuse(why, "autoplay needs the most seconds to play");
}

bool FrameCount(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why) {
    if (!ParseNumber(rest, c.amount)) return Refuse(why, word + " needs a number that is not negative");
    // The limit lies below the largest 64-bit signed value, about 9.22e18, so the double can be
    // converted to such a counter without overflow.
    return c.amount <= kMaxFrames || Refuse(why, "frames needs a count that fits a frame counter");
}

bool PadButton(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why) {
    c.button = ParseButton(rest);
    return c.button != 0 || Refuse(why, word + " needs a pad button: 1 to 4, fire, zoom or reload");
}

bool Deflection(const std::string&, const std::string& rest, ScriptCommand& c, std::string& why) {
    const auto [x, y] = Word(rest);
    // Each component is limited by itself, so "1 1" is accepted although it is longer than 1.
    if (!ParseNumber(x, c.amount, true) || !ParseNumber(y, c.amount2, true) || std::abs(c.amount) > 1 ||
        std::abs(c.amount2) > 1)
        return Refuse(why, "joystick needs two numbers from -1 to 1");
    return true;
}

bool Degrees(const std::string&, const std::string& rest, ScriptCommand& c, std::string& why) {
    return ParseNumber(rest, c.amount, true) || Refuse(why, "turn needs a number of degrees");
}

bool Key(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why) {
    // A blank inside means a second word, so "left shift" is refused; the script writes lshift,
    // which becomes the engine's name below.
    if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
        return Refuse(why, word + " needs one key, named in one word (w, space, lshift, ...)");
    c.name = EngineKeyName(rest);
    return true;
}

} // namespace ScriptArguments
