// The game in a real window under a virtual X server: a short script taps through the window's
// own input events and takes a screenshot of what the window shows. Skipped (with a message) where
// xvfb-run is not installed; scripts/setup installs it and CI has it.
#include "engine/render/PictureCache.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using TestSupport::TempDir;

namespace {

Engine::Color At(const Engine::Bitmap& b, int x, int y) { return Engine::UnpackPixel(b.At(x, y)); }

} // namespace

TEST(DesktopWindow, OpensAWindowTakesRealClicksAndShowsTheShop) {
    if (!TestSupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    TempDir data;
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 4\ntap Weapons\nframes 3\nexpect Shop active\nscreenshot "
                          << data.File("shop.png") << "\nquit\n";
    TestSupport::WindowRun run;
    run.display = 171;
    const auto r = TestSupport::RunShooterInWindow(run, {"--window", "640x360", "--data-dir", data.Path(),
                                                         "--device-id", "window-test", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Window: 640x360"), std::string::npos) << "it ran in a window: " << r.output;

    const Engine::Bitmap shot = TestSupport::ReadPng(data.File("shop.png"));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    // The shop opened on the equipped pistol, whose button is marked red.
    const Engine::Color marked = At(shot, 50, 55);
    EXPECT_GT(marked.r, 0.6f);
    EXPECT_LT(marked.g, 0.25f);
}
