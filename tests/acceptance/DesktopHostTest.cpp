// The desktop host as a player meets it: without a display it says how to run headless instead
// of playing on its own; fullscreen fills the screen without a window manager; store and rate
// links reach the desktop's browser through SDL's URL opener (here a stand-in xdg-open, first on
// the PATH, that writes down what it was asked to open).
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

using TestSupport::Has;
using TestSupport::TempDir;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(DesktopHost, WithoutADisplayItExitsWithOneLineSayingToPassHeadless) {
    TempDir data;
    const std::string folder = data.File("never-made");
    const auto r = TestSupport::RunCommand({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                            TestSupport::BinaryPath("shooter"), "--data-dir", folder});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_TRUE(Has(r.output, "pass --headless")) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
    EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing was written anywhere";
}

TEST(DesktopHost, FullscreenFillsTheScreenAndStoreLinksOpenTheStoresWebPage) {
    if (!TestSupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    TempDir data;
    const std::string bin = data.File("bin");
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$OPENED_FILE\"\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 4\ntap Rate\ntap Play\ntap Level1\ntap Start\nwait 1\ntap OK\n"
                             "tap HUD/Pause\ntap PausePanel/Store\nframes 30\nscreenshot "
                          << data.File("paused.png") << "\nquit\n";
    TestSupport::WindowRun run;
    run.display = 172;
    run.screen = "1024x768";
    run.environment = {"OPENED_FILE=" + data.File("opened.txt"),
                       "PATH=" + bin + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")};
    const std::string game = data.File("game");
    const auto r = TestSupport::RunShooterInWindow(
        run, {"--fullscreen", "--data-dir", game, "--device-id", "desktop-host-test", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const Engine::Bitmap shot = TestSupport::ReadPng(data.File("paused.png"));
    EXPECT_EQ(shot.width, 1024) << "the whole screen, with no window manager to ask";
    EXPECT_EQ(shot.height, 768);
    EXPECT_EQ(ReadText(data.File("opened.txt")),
              "https://play.google.com/store/apps/details?id=com.orsel.strike\n"
              "https://play.google.com/store/apps/details?id=com.orsel.strike\n")
        << "the menu's RATE US, then the level's store link as the store's web page";
}

namespace {

// The window's own count at its end: "Window: D of F frames drawn and uploaded".
std::pair<long long, long long> DrawnOfFrames(const std::string& output) {
    const std::string marker = "Window: ";
    for (auto at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
        long long drawn = 0, frames = 0;
        if (std::sscanf(output.c_str() + at, "Window: %lld of %lld frames drawn", &drawn, &frames) == 2)
            return {drawn, frames};
    }
    return {-1, -1};
}

} // namespace

// An idle menu draws and uploads nothing, frame after frame; a level in play draws every frame.
// Each case runs a script twice, the second time with extra frames at its end: what those frames
// drew is the difference of the window's counts (scripts run on the fixed step, so both runs go
// through the same frames up to there).
TEST(DesktopHost, AnIdleMenuDrawsNothingAndALevelDrawsEveryFrame) {
    if (!TestSupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    struct Case {
        const char* what;
        const char* script;
        int frames;
        int drawn;
    };
    for (const Case& c :
         {Case{"the idle menu", "wait 6\n", 600, 0},
          Case{"a level in play", "wait 4\ntap Play\ntap Level1\ntap Start\nwait 1\ntap OK\n", 60, 60}}) {
        std::pair<long long, long long> counts[2];
        for (int run = 0; run < 2; ++run) {
            TempDir data;
            const std::string script = data.File("script.txt");
            std::ofstream(script) << c.script << (run == 1 ? "frames " + std::to_string(c.frames) + "\n" : "")
                                  << "quit\n";
            TestSupport::WindowRun window;
            window.display = 176;
            const auto r =
                TestSupport::RunShooterInWindow(window, {"--window", "640x360", "--data-dir", data.Path(),
                                                         "--device-id", "idle-test", "--script", script});
            ASSERT_EQ(r.exitCode, 0) << r.output;
            counts[run] = DrawnOfFrames(r.output);
            ASSERT_GE(counts[run].first, 0) << r.output;
        }
        EXPECT_EQ(counts[1].second - counts[0].second, c.frames) << c.what;
        EXPECT_EQ(counts[1].first - counts[0].first, c.drawn) << c.what << ": frames drawn and uploaded";
    }
}

// A player in a level clicks the view (the mouse is captured), then presses Escape on the real
// keyboard: the level pauses and the mouse is free again for the pause panel's buttons.
TEST(DesktopHost, EscapePausesALevelAndFreesTheCapturedMouse) {
    if (!TestSupport::HaveXvfb() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup installs them)";
    // The driver starts the game from a shell, where no emulator runs a foreign build.
    if (TestSupport::Emulated()) GTEST_SKIP() << "the driver starts the game without the emulator";
    TempDir data;
    const std::string script = data.File("script.txt"), log = data.File("game.log");
    std::ofstream(script)
        << "wait 4\ntap Play\ntap Level1\ntap Start\nwait 1\ntap OK\n"
           "wait-for PausePanel active 60\nexpect HUD inactive\ntap Resume\nexpect HUD active\nquit\n";
    const std::string driver = data.File("drive.sh");
    // The driver waits for the log to say the level runs, then clicks the middle of the view and
    // presses Escape.
    std::ofstream(driver) << "'" << TestSupport::BinaryPath("shooter") << "' --window 640x360 --data-dir '"
                          << data.File("game") << "' --device-id escape-test --script '" << script << "' >'"
                          << log << "' 2>&1 &\ngame=$!\n"
                          << "for i in $(seq 300); do grep -q 'Scene loaded: Level1' '" << log
                          << "' && break; sleep 0.2; done\nsleep 2\n"
                          << R"(w=$(xdotool search --sync --name "Orsel Strike" | head -1)
xdotool mousemove --window "$w" 320 180 click 1
sleep 1
xdotool key Escape
wait $game
)";
    TestSupport::WindowRun run;
    run.display = 177;
    const auto r = TestSupport::RunInWindow(run, {"sh", driver});
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string output = text.str();
    ASSERT_EQ(r.exitCode, 0) << r.output << output;
    const auto captured = output.find("Mouse captured");
    ASSERT_NE(captured, std::string::npos) << output;
    EXPECT_NE(output.find("Mouse released", captured), std::string::npos)
        << "the pause freed the mouse: " << output;
}
