#include "app/HostOptions.h"

#include <charconv>
#include <cmath>

namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Finite numbers only: a time limit or step of "nan" would never stop the loop or move the clock.
bool ParseDouble(const std::string& text, double& out) {
    double value = 0;
    if (!ParseNumber(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// "WxH" with both sides in a sane range.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 160 || h < 90 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

} // namespace

const char* HostUsage() {
    return "Usage: shooter [options]\n"
           "  --headless          run without a window: fixed time step, no sleeping\n"
           "                      (needed where there is no display)\n"
           "  --window WxH        window size, and the size of headless screenshots (default 1280x720)\n"
           "  --fullscreen        fill the screen with the window\n"
           "  --data-dir DIR      persistent data folder (default: the user's data folder)\n"
           "  --device-id ID      device identifier (default: derived from this machine)\n"
           "  --content-dir DIR   folder of the game's data assets\n"
           "  --development       development build (developer tools, shorter thresholds)\n"
           "  --seed N            random seed (default 1)\n"
           "  --seconds S         stop after S simulated seconds (quit notifications are sent)\n"
           "  --frames N          stop after N frames\n"
           "  --step DT           headless time step in seconds (default 1/60)\n"
           "  --script FILE       run an automation script (docs/automation.md)\n"
           "  --ad-fill MODE      ad networks fill 'always' or 'never' (default: configured)\n"
           "  --autoplay          a bot plays through the levels (headless)\n"
           "  --levels N          with --autoplay: stop after N levels won (default: all 20)\n"
           "  --help              this text\n";
}

bool ParseHostOptions(int argc, char** argv, HostOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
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
        else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (arg == "--device-id") {
            if (!value(o.deviceId)) return false;
        } else if (arg == "--content-dir") {
            if (!value(o.contentDir)) return false;
        } else if (arg == "--script") {
            if (!value(o.scriptFile)) return false;
            if (o.scriptFile.empty()) return error = "--script needs a file name", false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, o.seed))
                return error = "--seed needs a non-negative integer, not '" + v + "'", false;
        } else if (arg == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0)
                return error = "--frames needs a non-negative integer, not '" + v + "'", false;
            o.frames = n;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!ParseDouble(v, s) || s < 0)
                return error = "--seconds needs a non-negative number, not '" + v + "'", false;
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
        } else if (arg == "--ad-fill") {
            if (!value(o.adFill)) return false;
            if (o.adFill != "always" && o.adFill != "never")
                return error = "--ad-fill takes 'always' or 'never', not '" + o.adFill + "'", false;
        } else if (arg == "--levels") {
            int n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 1)
                return error = "--levels needs a positive integer, not '" + v + "'", false;
            o.levels = n;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (o.levels && !o.autoplay) return error = "--levels goes with --autoplay", false;
    if (o.autoplay && !o.scriptFile.empty())
        return error = "--autoplay and --script do not go together", false;
    return true;
}
