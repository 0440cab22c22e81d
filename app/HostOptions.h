#pragma once
// Command-line options of the game executable, shared by its hosts.
#include <optional>
#include <string>

struct HostOptions {
    bool headless = false;
    std::string dataDir;    // empty: the user's data folder under the product name
    std::string deviceId;   // empty: a stable identifier of this machine
    std::string contentDir; // empty: beside the executable, else the source tree's content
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
    bool autoplay = false;
    std::optional<int> levels; // autoplay: stop after this many levels won
    bool help = false;
};

// Parses argv; false and a message on a bad option.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);
const char* HostUsage();
