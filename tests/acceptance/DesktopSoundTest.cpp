// The window without a sound device: one line of the game's says so, and the sound library's own
// configuration errors stay off the player's terminal.
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(DesktopSound, WithoutASoundDeviceOneLineSaysSoAndTheSoundLibraryStaysQuiet) {
    if (!TestSupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    TestSupport::TempDir data;
    TestSupport::WindowRun run;
    run.display = 193;
    // A device that no machine has, through the library that prints the most about it.
    run.environment = {"SDL_AUDIODRIVER=alsa", "AUDIODEV=orsel-no-such-device"};
    const auto r =
        TestSupport::RunShooterInWindow(run, {"--frames", "5", "--data-dir", data.Path(), "--device-id",
                                              "sound-test", "--log-level", "warning"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(TestSupport::Has(r.output, "[warning] Sound: no sound device (")) << r.output;
    EXPECT_FALSE(TestSupport::Has(r.output, "ALSA lib")) << r.output;
    std::size_t lines = 0;
    for (std::size_t at = r.output.find("Sound:"); at != std::string::npos;
         at = r.output.find("Sound:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << r.output;
}
