#pragma once
// The game in a real window under a virtual X server (xvfb-run), for the tests of the desktop
// host. Each test names its own display number, so that tests run side by side never share a
// server. The display's and the sound system's own libraries keep a few allocations until the
// process ends (outside this code, unloaded before the leak check can name them), so the leak
// check is off there; the headless tests check the game's own memory.
#include "engine/render/PictureCache.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct WindowRun {
    int display = 0;
    std::string screen = "1024x768";      // the virtual screen's size
    std::vector<std::string> environment; // NAME=VALUE, added to the game's environment
    std::vector<std::string> wrapperArgs; // before the game's own arguments (a window manager)
};

// The command line that starts `program` with `args` on the window run's display.
inline std::vector<std::string> WindowCommand(const WindowRun& run, const std::vector<std::string>& program) {
    std::vector<std::string> command{"env", "-u", "WAYLAND_DISPLAY", "ASAN_OPTIONS=detect_leaks=0"};
    command.insert(command.end(), run.environment.begin(), run.environment.end());
    command.insert(command.end(),
                   {"xvfb-run", "-n", std::to_string(run.display), "-s", "-screen 0 " + run.screen + "x24"});
    command.insert(command.end(), run.wrapperArgs.begin(), run.wrapperArgs.end());
    command.insert(command.end(), program.begin(), program.end());
    return command;
}

// Runs `program` on the window run's display. A server that did not start (its number still
// held by a server on its way out, or by another program) is tried again on another number.
inline RunResult RunInWindow(WindowRun run, const std::vector<std::string>& program) {
    RunResult result;
    for (int attempt = 0; attempt < 4; ++attempt, run.display += 100) {
        result = RunCommand(WindowCommand(run, program));
        if (result.output.find("Xvfb failed to start") == std::string::npos) break;
    }
    return result;
}

inline RunResult RunShooterInWindow(const WindowRun& run, const std::vector<std::string>& args) {
    std::vector<std::string> program{BinaryPath("shooter")};
    program.insert(program.end(), args.begin(), args.end());
    return RunInWindow(run, program);
}

// A PNG the game wrote; an empty bitmap when it cannot be read.
inline Engine::Bitmap ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Engine::Bitmap picture;
    if (!Engine::DecodePicture(bytes.str(), picture)) return {};
    return picture;
}

} // namespace TestSupport
