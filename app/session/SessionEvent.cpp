/*
 * Turns one session event into a line of text and back. Line writes a leading word for the kind
 * and then that kind's fields; Parse reads the word, fills the same fields and refuses a line that
 * is incomplete, malformed or out of range. The two must change together, since a line written by
 * one has to be readable by the other. The small readers above them are strict about whole words,
 * and two name tables tie the enum values to their spelling in both directions.
 */
#include "app/session/SessionEvent.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Nine significant digits give every float back exactly.
std::string Number(float value) {
    // The longest results, such as -1.17549435e-38, take 15 characters, so the buffer has ample
    // room.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Takes a whole word or nothing: "1.5x" is refused because strtof stops before its end. Infinity,
// NaN and numbers too large for a float, such as 1e99, fail the finite test. On failure out keeps
// its value.
bool ReadFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Refuses words with anything after the digits, such as "12a", and values beyond a million either
// way. A number too long for strtol is clamped to the limit of long and so falls outside the range
// as well; what is left fits an int.
bool ReadInt(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (end != word.c_str() + word.size() || value < -1000000 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

// Consumes a word while looking, so it belongs after the last field. Trailing blanks still count
// as the end.
bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

// Each position is the number of the enum value, as Line indexes with the enum and Parse casts the
// index back: "stationary" is 2 both ways. The order must match Touch::Phase and
// PointerEvent::Kind.
const char* const kPhases[] = {"began", "moved", "stationary", "ended"};
const char* const kPointerKinds[] = {"down", "drag", "up", "scroll"};

template <std::size_t N> int IndexOf(const char* const (&names)[N], const std::string& word) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i]) return static_cast<int>(i);
    // Parse must test for -1 before it casts the index to an enum.
    return -1;
}

} // namespace

std::string SessionEvent::Line() const {
    switch (kind) {
    case Kind::Key:
        return std::string("key ") + (down ? "down " : "up ") + key;
    case Kind::Button:
        return "button " + std::to_string(button) + (down ? " down" : " up");
    case Kind::Mouse:
        return "mouse " + Number(position.x) + " " + Number(position.y);
    case Kind::Touches: {
        // With no touches the line is the bare word "touches", which Parse reads back as an empty
        // list. Otherwise each touch adds four words, as in "touches 0 began 10 20.5".
        std::string line = "touches";
        for (const auto& t : touches)
            line += " " + std::to_string(t.fingerId) + " " + kPhases[static_cast<int>(t.phase)] + " " +
                    Number(t.position.x) + " " + Number(t.position.y);
        return line;
    }
    case Kind::Pointer: {
        std::string line = std::string("pointer ") + kPointerKinds[static_cast<int>(pointer.kind)] + " " +
                           std::to_string(pointer.pointerId) + " " + Number(pointer.position.x) + " " +
                           Number(pointer.position.y);
        if (pointer.kind == Engine::PointerEvent::Kind::Scroll)
            line += " " + Number(pointer.scroll.x) + " " + Number(pointer.scroll.y);
        return line;
    }
    case Kind::Pause:
        return down ? "pause on" : "pause off";
    case Kind::Turn:
        return "turn " + Number(degrees);
    case Kind::Screen:
        return "screen " + std::to_string(width) + " " + std::to_string(height) + " " +
               std::to_string(pixelWidth) + " " + std::to_string(pixelHeight);
    case Kind::Close:
        return "close";
    }
    return "close";
}

// The first word picks the branch, and fields of other kinds keep their defaults. The message in
// error is set only on failure and ends with the refused line.
std::optional<SessionEvent> SessionEvent::Parse(const std::string& line, std::string& error) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    SessionEvent e;
    const auto bad = [&](const char* what) -> std::optional<SessionEvent> {
        error = std::string(what) + ": " + line;
        return std::nullopt;
    };
    if (word == "key") {
        e.kind = Kind::Key;
        std::string state;
        in >> state;
        if (state != "down" && state != "up") return bad("a key goes down or up");
        e.down = state == "down";
        // The name is the rest of the line, so it may contain blanks: "key down left shift" gives
        // "left shift". With nothing after the state, the key stays empty and is refused.
        std::getline(in >> std::ws, e.key);
        if (e.key.empty()) return bad("a key needs its name");
        return e;
    }
    if (word == "button") {
        e.kind = Kind::Button;
        std::string state;
        if (!ReadInt(in, e.button) || !(in >> state) || (state != "down" && state != "up") || !AtEnd(in))
            return bad("a button line is: button NUMBER down|up");
        e.down = state == "down";
        return e;
    }
    if (word == "mouse") {
        e.kind = Kind::Mouse;
        if (!ReadFloat(in, e.position.x) || !ReadFloat(in, e.position.y) || !AtEnd(in))
            return bad("a position is two numbers");
        return e;
    }
    if (word == "touches") {
        e.kind = Kind::Touches;
        // Skips blanks first and then tests only for the end, so trailing blanks do not start
        // another touch.
        while (in >> std::ws, !in.eof()) {
            Engine::Touch t;
            std::string phase;
            if (!ReadInt(in, t.fingerId) || !(in >> phase) || IndexOf(kPhases, phase) < 0 ||
                !ReadFloat(in, t.position.x) || !ReadFloat(in, t.position.y))
                return bad("a touch is: ID began|moved|stationary|ended X Y");
            t.phase = static_cast<Engine::Touch::Phase>(IndexOf(kPhases, phase));
            e.touches.push_back(t);
        }
        return e;
    }
    if (word == "pointer") {
        e.kind = Kind::Pointer;
        std::string kind;
        in >> kind;
        const int index = IndexOf(kPointerKinds, kind);
        if (index < 0) return bad("a pointer event is down, drag, up or scroll");
        e.pointer.kind = static_cast<Engine::PointerEvent::Kind>(index);
        if (!ReadInt(in, e.pointer.pointerId) || !ReadFloat(in, e.pointer.position.x) ||
            !ReadFloat(in, e.pointer.position.y))
            return bad("a pointer event is: pointer KIND ID X Y");
        // The two extra numbers are read only for a scroll; on a down, drag or up they are left
        // over and refused by the AtEnd test below.
        if (e.pointer.kind == Engine::PointerEvent::Kind::Scroll &&
            (!ReadFloat(in, e.pointer.scroll.x) || !ReadFloat(in, e.pointer.scroll.y)))
            return bad("a scroll gives how far: pointer scroll ID X Y DX DY");
        if (!AtEnd(in)) return bad("more than a pointer event");
        return e;
    }
    if (word == "pause") {
        e.kind = Kind::Pause;
        std::string state;
        in >> state;
        if ((state != "on" && state != "off") || !AtEnd(in)) return bad("a pause is on or off");
        e.down = state == "on";
        return e;
    }
    if (word == "turn") {
        e.kind = Kind::Turn;
        if (!ReadFloat(in, e.degrees) || !AtEnd(in)) return bad("a turn is a number of degrees");
        return e;
    }
    if (word == "screen") {
        e.kind = Kind::Screen;
        // ReadInt lets zero and negative numbers through, so they are refused here. The pixel
        // sizes also stop at 8192 a side: "screen 800 600 8193 600" is no event.
        if (!ReadInt(in, e.width) || !ReadInt(in, e.height) || !ReadInt(in, e.pixelWidth) ||
            !ReadInt(in, e.pixelHeight) || !AtEnd(in) || e.width <= 0 || e.height <= 0 || e.pixelWidth <= 0 ||
            e.pixelHeight <= 0 || e.pixelWidth > 8192 || e.pixelHeight > 8192)
            return bad("a screen is: screen WIDTH HEIGHT PIXELWIDTH PIXELHEIGHT, all positive");
        return e;
    }
    // A close with more words after it falls through to the refusal below, as do an empty line and
    // an unknown word.
    if (word == "close" && AtEnd(in)) {
        e.kind = Kind::Close;
        return e;
    }
    return bad("not an event of a session");
}
