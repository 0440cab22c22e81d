// The desktop host as a player meets it: without a display it says how to run headless instead
// of playing on its own; fullscreen fills the screen without a window manager; store and rate
// links reach the desktop's browser through SDL's URL opener (here a stand-in xdg-open, first on
// the PATH, that writes down what it was asked to open).
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
