// The desktop host's simulated cut-out: the safe area it sets is what the menu and the HUD fit,
// reported in the screen's pixels.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::TempDir;

namespace {

// Runs the game headless with a simulated cut-out and a script; the exit code and the output.
TestSupport::RunResult RunWithCutOut(const TempDir& data, const char* cutOut,
                                     const std::vector<std::string>& window, const std::string& scriptText) {
    std::vector<std::string> extra{"--safe-area", cutOut};
    extra.insert(extra.end(), window.begin(), window.end());
    return TestSupport::RunShooterScript(data, "safe-area-test", scriptText, extra);
}

} // namespace

TEST(SafeAreaOption, TheMenuAndTheHudFitTheCutOutInPixels) {
    TempDir data;
    const auto r =
        RunWithCutOut(data, "132,0,90,40", {"--window", "1920x1080"},
                      "wait 4\n"
                      "expect-log New safe area applied to Menu: x=132, y=40, w=1698, h=1040 on full "
                      "extents w=1920, h=1080\n"
                      "tap Play\ntap Level1\ntap Start\nwait 1\n"
                      "expect-log New safe area applied to HUD: x=132, y=40, w=1698, h=1040 on full "
                      "extents w=1920, h=1080\n"
                      "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(SafeAreaOption, ABadCutOutIsRefusedWithItsForm) {
    TempDir data;
    for (const char* bad : {"1,2,3", "1,2,3,4,5", "-1,0,0,0", "a,b,c,d", "0,0,0,5000"}) {
        const auto r =
            TestSupport::Run("shooter", {"--headless", "--data-dir", data.Path(), "--safe-area", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("--safe-area needs LEFT,TOP,RIGHT,BOTTOM"), std::string::npos) << r.output;
    }
}

// A cut-out that leaves nothing of the window would squeeze the menu into an empty rectangle: it
// is said, and the menu has the whole window.
TEST(SafeAreaOption, ACutOutThatLeavesNothingIsSaidAndNotApplied) {
    TempDir data;
    const auto r = RunWithCutOut(data, "700,0,700,0", {},
                                 "wait 4\n"
                                 "expect-log Screen: the cut-out 700,0,700,0 leaves nothing of the 1280x720 "
                                 "screen; the whole screen is used\n"
                                 "expect-log New safe area applied to Menu: x=0, y=0, w=1280, h=720\n"
                                 "tap Play\n"
                                 "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
