#pragma once
// Command-line options of the game executable, shared by its hosts.
#include "engine/core/Log.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Pixels that a cut-out or rounded corners take from each edge of the screen.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct HostOptions {
    static constexpr int MaxLevels = 20; // the game's levels

    bool headless = false;
    std::string dataDir;    // empty: the user's data folder under the product name
    std::string deviceId;   // empty: a stable identifier of this machine
    std::string contentDir; // empty: found beside the executable (see ContentFolder.h)
    bool development = false;
    unsigned seed = 1;
    std::optional<double> seconds;
    std::optional<long long> frames;
    double step = 1.0 / 60.0;
    std::string scriptFile;
    std::string adFill;     // "", "always" or "never"
    int windowWidth = 1280; // the window, and the frame that headless screenshots draw
    int windowHeight = 720;
    bool fullscreen = false;
    std::optional<ScreenInsets> safeArea; // simulated cut-out, in pixels
    bool autoplay = false;
    std::optional<int> levels;                // autoplay: stop after this many levels won
    std::optional<Engine::LogLevel> logLevel; // the terminal's; empty: chosen by the host
    // The wall clock at the start (seconds since 1970, UTC); it then runs with the game's time, so
    // that runs on any machine write the same dates. Empty: the system's clock.
    std::optional<long long> clock;
    std::string recordFile; // write the session to this recording
    std::string replayFile; // play this recording back (headless)
    // With a replay: the frame drawn after that many frames, written to that PNG file.
    std::vector<std::pair<long long, std::string>> replayScreenshots;
    bool help = false;
    bool version = false;
};

// Parses argv (each option also as --option=value); false and a one-line message on a bad option.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

// The defaults that depend on the machine, as --help shows them.
struct HostDefaults {
    std::string dataDir;
    std::string contentDir; // empty when none was found
};
std::string HostUsage(const HostDefaults& defaults);
