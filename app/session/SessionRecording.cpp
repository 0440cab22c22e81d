/*
 * Converts a recorded session between its text form and the SessionRecording structure. HeaderText
 * and FrameLine produce the text the recorder writes, and Parse reads it back line by line through
 * three stages: the session line, the start values, then frames with their events, with an end
 * line sending later events to a list of their own. Load feeds Parse from a file, and
 * StartsLikeOne judges only the first meaningful line. A change to a written line needs the
 * matching change in Parse, or older and newer recordings stop being readable.
 */
#include "app/session/SessionRecording.h"

#include "framework/core/SaveVaultCipher.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

bool ValidFileName(const std::string& name) {
    // A name inside the data folder, never a path out of it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

} // namespace

std::string SessionRecording::FormatTime(long long secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Accepts exactly the form FormatTime writes, by formatting the result again and comparing. For
// 2026-02-30T00:00:00Z, timegm rolls over to 2 March, the text comes back as 2026-03-02T00:00:00Z,
// and the mismatch refuses it. The same comparison catches missing leading zeros and text after
// the Z, which sscanf lets through.
std::optional<long long> SessionRecording::ParseTime(const std::string& text) {
    std::tm parts{};
    char zone = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
        zone != 'Z')
        return std::nullopt;
    // A tm counts years from 1900 and months from 0, so 2026-01 becomes 126 and 0.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t t = timegm(&parts);
    // timegm reports failure as -1, which is also the second before 1970 began, so that one moment
    // is refused too.
    if (t == static_cast<std::time_t>(-1) || FormatTime(t) != text) return std::nullopt;
    return t;
}

// Nine significant digits are enough for strtof in Parse to get the same float back, so a replayed
// step equals the recorded one. A step of 1/60 is written as 0.0166666675.
std::string SessionRecording::FrameLine(long long number, float step) {
    char text[64];
    std::snprintf(text, sizeof text, "frame %lld %.9g", number, static_cast<double>(step));
    return text;
}

std::string SessionRecording::HeaderText() const {
    std::string text = "# A recorded session of the game: replay it with\n"
                       "#   shooter --headless --replay FILE --data-dir EMPTY-FOLDER\n"
                       "# Each frame line gives the frame's number and time step; the inputs of that\n"
                       "# frame follow it. docs/automation.md describes every line.\n";
    // Apart from comments this line has to come first: Parse and StartsLikeOne both look for it
    // before anything else.
    text += "session " + std::to_string(kVersion) + "\n";
    text += "seed " + std::to_string(seed) + "\n";
    text += "device-id " + deviceId + "\n";
    text += std::string("development ") + (development ? "on" : "off") + "\n";
    // An empty adFill is written as a word so that the line has a value; Parse turns "configured"
    // back into the empty string.
    text += "ad-fill " + (adFill.empty() ? std::string("configured") : adFill) + "\n";
    text += "window " + std::to_string(windowWidth) + " " + std::to_string(windowHeight) + "\n";
    if (safeArea)
        text += "safe-area " + std::to_string(safeArea->left) + " " + std::to_string(safeArea->top) + " " +
                std::to_string(safeArea->right) + " " + std::to_string(safeArea->bottom) + "\n";
    text += "started " + FormatTime(started) + "\n";
    for (const auto& [name, bytes] : files)
        text += "file " + name + " " + Orsel::SaveVaultCipher::Base64Encode(bytes) + "\n";
    return text;
}

bool SessionRecording::StartsLikeOne(std::string_view head) {
    if (head.rfind("\xEF\xBB\xBF", 0) == 0) head.remove_prefix(3);
    while (!head.empty()) {
        const auto end = head.find('\n');
        std::string_view line = head.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // rfind with position 0 matches only at the very start of the line. The first line with
        // content decides, and nothing after it is looked at.
        if (!line.empty() && line[0] != '#') return line.rfind("session ", 0) == 0;
        if (end == std::string_view::npos) break;
        head.remove_prefix(end + 1);
    }
    return true; // empty, or comments only
}

// Fails at the first line it cannot accept, with that line's number in the message. Blank and
// comment lines are counted as well, so the number matches what an editor shows. An end line is
// not required: a recording that stops after a frame is returned with ended false.
std::optional<SessionRecording> SessionRecording::Parse(std::string_view text, std::string& error) {
    SessionRecording r;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    bool versioned = false;
    long long expectedFrame = 0;
    const auto fail = [&](const std::string& what) -> std::optional<SessionRecording> {
        error = "line " + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (!versioned) {
            int version = 0;
            if (word != "session" || !(words >> version)) return fail("a recording starts with: session 1");
            if (version != kVersion)
                return fail("a recording of version " + std::to_string(version) +
                            "; this game reads version " + std::to_string(kVersion));
            versioned = true;
            continue;
        }
        if (word == "end") {
            if (r.ended) return fail("a second end line");
            r.ended = true;
            continue;
        }
        if (word == "frame") {
            if (r.ended) return fail("a frame after the end line");
            long long frame = -1;
            std::string step;
            if (!(words >> frame >> step)) return fail("a frame line is: frame NUMBER STEP");
            char* end = nullptr;
            const float seconds = std::strtof(step.c_str(), &end);
            // The whole word must be a number, so 0.5x is refused because strtof stops before the
            // x. NaN needs the isfinite test, since it is neither below 0 nor above 1.
            if (end != step.c_str() + step.size() || !std::isfinite(seconds) || seconds < 0 || seconds > 1)
                return fail("a frame's step is a number of seconds from 0 to 1: " + step);
            // Frames are numbered so that a person who cuts some out sees where; they must follow on.
            if (frame != expectedFrame)
                return fail("frame " + std::to_string(frame) + " where frame " +
                            std::to_string(expectedFrame) + " comes next");
            ++expectedFrame;
            r.frames.push_back({seconds, {}});
            continue;
        }
        // From the first frame or the end line on, every other line is an event, so start values
        // are accepted only above that point. An event line placed before the first frame falls
        // through to the start values and is refused there.
        if (!r.frames.empty() || r.ended) {
            std::string message;
            auto event = SessionEvent::Parse(line, message);
            if (!event) return fail(message);
            (r.ended ? r.afterLastFrame : r.frames.back().events).push_back(std::move(*event));
            continue;
        }
        std::string value;
        // Takes the rest of the line with its inner spaces, so a device id may contain them. A
        // start line given twice replaces the earlier value, except file, which adds another
        // entry.
        std::getline(words >> std::ws, value);
        if (word == "seed") {
            char* end = nullptr;
            const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
            // Anything left after the digits is an error: "7 8" stops at the space and is refused.
            if (value.empty() || *end || seed > 0xFFFFFFFFul) return fail("the seed is a whole number");
            r.seed = static_cast<unsigned>(seed);
        } else if (word == "device-id") {
            r.deviceId = value;
        } else if (word == "development") {
            if (value != "on" && value != "off") return fail("development is on or off");
            r.development = value == "on";
        } else if (word == "ad-fill") {
            if (value != "configured" && value != "always" && value != "never")
                return fail("ad-fill is configured, always or never");
            r.adFill = value == "configured" ? "" : value;
        } else if (word == "window") {
            std::istringstream size(value);
            if (!(size >> r.windowWidth >> r.windowHeight) || r.windowWidth < 160 || r.windowHeight < 90 ||
                r.windowWidth > 8192 || r.windowHeight > 8192)
                return fail("the window is WIDTH HEIGHT between 160 90 and 8192 8192");
        } else if (word == "safe-area") {
            std::istringstream insets(value);
            ScreenInsets cut;
            if (!(insets >> cut.left >> cut.top >> cut.right >> cut.bottom) || cut.left < 0 || cut.top < 0 ||
                cut.right < 0 || cut.bottom < 0 || cut.left > 4096 || cut.top > 4096 || cut.right > 4096 ||
                cut.bottom > 4096)
                return fail("the safe area is LEFT TOP RIGHT BOTTOM in pixels from 0 to 4096");
            r.safeArea = cut;
        } else if (word == "started") {
            const auto started = ParseTime(value);
            if (!started) return fail("the start is a UTC time such as 2026-01-31T18:00:00Z");
            r.started = *started;
        } else if (word == "file") {
            std::istringstream parts(value);
            std::string name, encoded;
            parts >> name >> encoded;
            auto bytes = Orsel::SaveVaultCipher::Base64Decode(encoded);
            if (!ValidFileName(name)) return fail("a file's name is a plain name in the data folder");
            if (!bytes) return fail("a file's content is Base64");
            r.files.emplace_back(name, std::move(*bytes));
        } else {
            return fail("not a line of a recording's start: " + word);
        }
    }
    // Text that is empty or holds only comments ends up here, although StartsLikeOne accepts it as
    // replaceable.
    if (!versioned) {
        error = "not a recording (no session line)";
        return std::nullopt;
    }
    return r;
}

std::optional<SessionRecording> SessionRecording::Load(const std::string& path, std::string& error) {
    // Binary mode leaves the bytes as they are; Parse removes carriage returns and a byte order
    // mark itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file is not a read error; it goes on to Parse, which reports the absent session
    // line.
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto recording = Parse(text.str(), error);
    if (!recording) error = path + ": " + error;
    return recording;
}
