// The game in a real window under a virtual X server: a short script taps through the window's
// own input events and takes a screenshot of what the window shows. Skipped (with a message) where
// xvfb-run is not installed; scripts/setup installs it and CI has it.
#include "engine/render/PictureCache.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using TestSupport::TempDir;

namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

Engine::Color At(const Engine::Bitmap& b, int x, int y) { return Engine::UnpackPixel(b.At(x, y)); }

} // namespace

TEST(DesktopWindow, OpensAWindowTakesRealClicksAndShowsTheShop) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    TempDir data;
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 4\ntap Weapons\nframes 3\nexpect Shop active\nscreenshot "
                          << data.File("shop.png") << "\nquit\n";
    // The display's and the sound system's own libraries keep a few allocations until the process
    // ends (outside this code, unloaded before the leak check can name them); the headless tests
    // check the game's own memory.
    const auto r = TestSupport::RunCommand({"env", "ASAN_OPTIONS=detect_leaks=0", "xvfb-run", "-a", "-s",
                                            "-screen 0 1024x768x24", TestSupport::BinaryPath("shooter"),
                                            "--window", "640x360", "--data-dir", data.Path(), "--device-id",
                                            "window-test", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Window: 640x360"), std::string::npos) << "it ran in a window: " << r.output;

    std::ifstream in(data.File("shop.png"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Engine::Bitmap shot;
    ASSERT_TRUE(Engine::DecodePicture(bytes.str(), shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    // The shop opened on the equipped pistol, whose button is marked red.
    const Engine::Color marked = At(shot, 50, 55);
    EXPECT_GT(marked.r, 0.6f);
    EXPECT_LT(marked.g, 0.25f);
}
