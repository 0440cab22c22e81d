/*
 * Turns the command line into a HostOptions and holds the help text that describes it.
 * ParseHostOptions() takes the arguments one by one, hands their values to the small parsers above
 * it and stops at the first fault with a message in `error`. Those parsers write their result only
 * on success. Rules about options that need or exclude each other are checked after the last
 * argument, so the order in which options are given does not matter.
 */
#include "app/HostOptions.h"

#include "sdk/notifications/LocalNotifications.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

enum class NumberFault { None, NotANumber, OutOfRange };

// Accepts the text only when the number fills it to the end: "12" passes, "12x" leaves ptr before
// the end and fails. from_chars ignores the locale and takes neither leading spaces nor a plus
// sign, nor a minus for an unsigned T. `out` keeps its old value on any fault.
template <class T> NumberFault ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars still moves ptr past all the digits of a number too big for T, so "99999999999"
    // as an int is out of range, while the same digits followed by a letter are not a number.
    if (ec == std::errc::result_out_of_range && ptr == end) return NumberFault::OutOfRange;
    if (ec != std::errc() || ptr != end || text.empty()) return NumberFault::NotANumber;
    out = value;
    return NumberFault::None;
}

// A whole number from `low` to `high`; the message names that range, so a number that is too big
// is not called "not a number".
template <class T>
bool ParseWhole(const std::string& option, const std::string& text, T low, T high, T& out,
                std::string& error) {
    T value{};
    const NumberFault fault = ParseNumber(text, value);
    // Both kinds of refusal share the message below: with a range of 1 to 20, "abc" fails in the
    // parser and "21" fails here.
    if (fault == NumberFault::None && value >= low && value <= high) {
        out = value;
        return true;
    }
    error = option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
            ", not '" + text + "'";
    return false;
}

// Finite numbers only: a time limit or step of "nan" would never stop the loop or move the clock.
bool ParseDouble(const std::string& text, double& out) {
    double value = 0;
    // from_chars reads "nan" and "inf" as valid doubles, so the finite test has to be made
    // separately.
    if (ParseNumber(text, value) != NumberFault::None || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// "WxH" with both sides in a sane range.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x; in "800x600x2" the height part is "600x2", which ParseNumber refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (ParseNumber(text.substr(0, x), w) != NumberFault::None ||
        ParseNumber(text.substr(x + 1), h) != NumberFault::None)
        return false;
    // The message for --window repeats these limits, so the two must change together.
    if (w < 160 || h < 90 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

// "LEFT,TOP,RIGHT,BOTTOM", each a number of pixels from 0 to 4096.
bool ParseInsets(const std::string& text, ScreenInsets& out) {
    int values[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',', start);
        const bool last = i == 3;
        // A comma must follow each of the first three parts and none the fourth: "0,44,0" fails at
        // the third part, "1,2,3,4,5" at the fourth. An empty part, as in "1,,3,4", is refused by
        // ParseNumber.
        if (last != (comma == std::string::npos)) return false;
        const std::string part = text.substr(start, last ? std::string::npos : comma - start);
        if (ParseNumber(part, values[i]) != NumberFault::None || values[i] < 0 || values[i] > 4096)
            return false;
        // After the last part comma is npos and this wraps to 0, which is never used because the
        // loop ends there.
        start = comma + 1;
    }
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

} // namespace

// The data and content folders come from the caller, as they depend on the machine. The other
// defaults and ranges are plain text here, so changing one in the code means changing it here as
// well.
std::string HostUsage(const HostDefaults& defaults) {
    return "Usage: shooter [options]   (also --option=value)\n"
           "  --headless          run without a window: fixed time step, no sleeping\n"
           "                      (needed where there is no display)\n"
           "  --window WxH        window size, and the size of headless screenshots (default 1280x720)\n"
           "  --fullscreen        fill the screen with the window\n"
           "  --safe-area L,T,R,B pixels a cut-out takes from each edge, to simulate a phone\n"
           "                      (default: none)\n"
           "  --data-dir DIR      persistent data folder (default: " +
           defaults.dataDir +
           ")\n"
           "  --device-id ID      device identifier (default: this machine's, else one made once\n"
           "                      and kept in the data folder)\n"
           "  --content-dir DIR   folder of the game's data assets (default: " +
           (defaults.contentDir.empty() ? std::string("none found beside the executable")
                                        : defaults.contentDir) +
           ")\n"
           "  --development       development build (developer tools, shorter thresholds)\n"
           "  --seed N            random seed, 0 to 4294967295 (default 1)\n"
           "  --seconds S         stop after S simulated seconds, through the quit notifications\n"
           "                      (default: no limit)\n"
           "  --frames N          stop after N frames (default: no limit)\n"
           "  --step DT           headless time step, 0.000001 to 1 seconds (default 1/60)\n"
           "  --script FILE       run an automation script (docs/automation.md; default: none)\n"
           "  --ad-fill MODE      ad networks fill 'always' or 'never' (default: as configured)\n"
           "  --autoplay          a bot plays through the levels (headless)\n"
           "  --levels N          with --autoplay: stop after N levels won, 1 to 20 (default 20)\n"
           "  --log-level LEVEL   what the terminal shows: error, warning, info or debug (default:\n"
           "                      warning on a terminal, info otherwise and in development builds);\n"
           "                      the log file in the data folder always has info\n"
           "  --clock TIME        the wall clock starts at TIME (UTC, 2026-12-24T09:30:00Z) and runs\n"
           "                      with the game's time: the same dates on every run (default: the\n"
           "                      system's clock)\n"
           "  --version           the game's version\n"
           "  --record FILE       write the session (inputs, frames) to a recording for a bug report\n"
           "                      (default: none)\n"
           "  --replay FILE       play a recording back, headless, into a new or empty --data-dir\n"
           "                      (default: none)\n"
           "  --replay-screenshot FRAME:FILE.png\n"
           "                      with --replay: write the frame drawn after FRAME frames\n"
           "                      (repeatable; default: none)\n"
           "  --help              this text\n";
}

// Returns false with a message at the first fault; `o` may by then hold some of the options, or
// even the refused value (--step and --ad-fill store before checking), so it must not be used.
// --help and --version only set a flag: the remaining arguments are still parsed and checked.
bool ParseHostOptions(int argc, char** argv, HostOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--seed=3" is "--seed 3".
        std::optional<std::string> inlineValue;
        // Only the first equals sign splits, so "--script=a=b.txt" names the file "a=b.txt".
        // Arguments without the two leading dashes are left whole.
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = arg.substr(equals + 1);
            arg.resize(equals);
        }
        bool valueTaken = false;
        // Fetches the current option's value: the part after the equals sign if there was one,
        // else the next argument, moving the loop's own index past it so that it is not read as an
        // option. The next argument is taken as it stands, even when it begins with dashes.
        auto value = [&](std::string& out) {
            valueTaken = true;
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        // The plain switches never call value(), which is how the check at the end of the loop
        // body can tell that a value was given to one of them.
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--fullscreen")
            o.fullscreen = true;
        else if (arg == "--development")
            o.development = true;
        else if (arg == "--autoplay")
            o.autoplay = true;
        else if (arg == "--help" || arg == "-h")
            o.help = true;
        else if (arg == "--version")
            o.version = true;
        else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return false;
            // "--data-dir=" gives an empty value rather than a missing one. It is refused here
            // because an empty dataDir means "not given" in the replay check below.
            if (o.dataDir.empty()) return error = "--data-dir needs a folder", false;
        } else if (arg == "--device-id") {
            if (!value(o.deviceId)) return false;
        } else if (arg == "--content-dir") {
            if (!value(o.contentDir)) return false;
            if (o.contentDir.empty()) return error = "--content-dir needs a folder", false;
        } else if (arg == "--script") {
            if (!value(o.scriptFile)) return false;
            if (o.scriptFile.empty()) return error = "--script needs a file name", false;
        } else if (arg == "--seed") {
            // The || keeps the messages apart: when the value is missing, ParseWhole is not
            // reached and cannot replace "needs a value" with its own text.
            if (!value(v) ||
                !ParseWhole<unsigned>(arg, v, 0, std::numeric_limits<unsigned>::max(), o.seed, error))
                return false;
        } else if (arg == "--frames") {
            // Parsed into a local first, so that o.frames is set only by a valid number. 0 is
            // allowed: HostLoop tests the limit before each frame, so such a run ends before its
            // first.
            long long n = 0;
            if (!value(v) ||
                !ParseWhole<long long>(arg, v, 0, std::numeric_limits<long long>::max(), n, error))
                return false;
            o.frames = n;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            // Fractions and exponents are fine here, unlike in --frames: "1.5" and "1e3" both
            // pass.
            if (!ParseDouble(v, s) || s < 0)
                return error = "--seconds needs a number of seconds from 0 up, not '" + v + "'", false;
            o.seconds = s;
        } else if (arg == "--step") {
            if (!value(v)) return false;
            // A step under a microsecond vanishes in the frame clock's single precision: the clock
            // would never move and the run never end.
            if (!ParseDouble(v, o.step) || o.step < 1e-6 || o.step > 1)
                return error = "--step needs a number of seconds from 0.000001 to 1, not '" + v + "'", false;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.windowWidth, o.windowHeight))
                return error = "--window needs WIDTHxHEIGHT between 160x90 and 8192x8192, not '" + v + "'",
                       false;
        } else if (arg == "--safe-area") {
            ScreenInsets insets;
            if (!value(v)) return false;
            if (!ParseInsets(v, insets))
                return error = "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels from 0 to 4096, not '" + v +
                               "'",
                       false;
            o.safeArea = insets;
        } else if (arg == "--ad-fill") {
            if (!value(o.adFill)) return false;
            if (o.adFill != "always" && o.adFill != "never")
                return error = "--ad-fill takes 'always' or 'never', not '" + o.adFill + "'", false;
        } else if (arg == "--clock") {
            std::chrono::system_clock::time_point start;
            if (!value(v)) return false;
            if (!Sdk::LocalNotifications::ParseUtc(v, start))
                return error = "--clock needs a UTC time such as 2026-12-24T09:30:00Z, not '" + v + "'",
                       false;
            // Kept as whole seconds since 1970, the form HostLoop passes to SessionClock:
            // 1970-01-01T00:01:00Z becomes 60.
            o.clock = std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
        } else if (arg == "--record") {
            if (!value(o.recordFile)) return false;
            if (o.recordFile.empty()) return error = "--record needs a file name", false;
        } else if (arg == "--replay") {
            if (!value(o.replayFile)) return false;
            if (o.replayFile.empty()) return error = "--replay needs a file name", false;
        } else if (arg == "--replay-screenshot") {
            if (!value(v)) return false;
            // "120:shot.png" gives frame 120 and the file "shot.png". The first colon splits, so
            // the file name may hold more of them; "120:" is refused for its empty name. Each use
            // of the option adds an entry.
            const auto colon = v.find(':');
            long long frame = -1;
            if (colon == std::string::npos || ParseNumber(v.substr(0, colon), frame) != NumberFault::None ||
                frame < 0 || colon + 1 == v.size())
                return error = "--replay-screenshot needs FRAME:FILE.png, not '" + v + "'", false;
            o.replayScreenshots.emplace_back(frame, v.substr(colon + 1));
        } else if (arg == "--levels") {
            int n = 0;
            if (!value(v) || !ParseWhole(arg, v, 1, HostOptions::MaxLevels, n, error)) return false;
            o.levels = n;
        } else if (arg == "--log-level") {
            if (!value(v)) return false;
            o.logLevel = Engine::ParseLogLevel(v);
            if (!o.logLevel)
                return error = "--log-level takes error, warning, info or debug, not '" + v + "'", false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
        // Catches "--headless=yes": the switch was set but no branch asked for the value, which
        // would otherwise be dropped without a word. An inline value that was used has set
        // valueTaken.
        if (inlineValue && !valueTaken) return error = arg + " takes no value", false;
    }
    // Checked only now because "--levels 3 --autoplay" is as good as the other order; inside the
    // loop, --autoplay would not have been seen yet.
    if (o.levels && !o.autoplay) return error = "--levels goes with --autoplay", false;
    if (o.autoplay && !o.scriptFile.empty())
        return error = "--autoplay and --script do not go together", false;
    if (!o.replayScreenshots.empty() && o.replayFile.empty())
        return error = "--replay-screenshot goes with --replay", false;
    // A replay takes its input from the recording, so whatever else would drive the run is
    // refused. For --data-dir this function asks only that a folder was named; it does not look
    // whether the folder is new or empty.
    if (!o.replayFile.empty()) {
        if (!o.headless) return error = "--replay plays headless: add --headless", false;
        if (!o.scriptFile.empty() || o.autoplay || !o.recordFile.empty() || o.clock)
            return error = "--replay plays the recorded input alone: no --script, --autoplay or --record",
                   false;
        // The replay writes its own save file: never into the player's own folder.
        if (o.dataDir.empty()) return error = "--replay needs --data-dir naming a new or empty folder", false;
    }
    return true;
}
