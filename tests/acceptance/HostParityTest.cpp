// One game, two hosts: a script gives the same result headless and in the window (under a virtual
// X server, its taps travelling through the window's own event queue), and its screenshots are
// the same pictures to the pixel: the docs' own example, and a script that photographs the menu,
// the shop, a level a second after its start and a shot being fired.
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using TestSupport::TempDir;

namespace {

const char* kDevice = "host-parity-test";

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs the script in one host on a fresh data folder holding 500 cash; "SHOTS/" in the script
// names the folder its screenshots go to.
Outcome RunIn(bool window, const TempDir& data, const std::string& name, std::string script, int display) {
    const std::string folder = data.File(name);
    const std::string shots = data.File(name + "-shots");
    EXPECT_EQ(TestSupport::DataFolderWithCash(folder, kDevice, 500).exitCode, 0);
    std::filesystem::create_directories(shots);
    for (std::size_t at; (at = script.find("SHOTS/")) != std::string::npos;)
        script.replace(at, 6, shots + "/");
    const std::string file = data.File(name + ".script");
    std::ofstream(file) << script;
    const std::vector<std::string> args{"--window",    "640x360", "--data-dir", folder,
                                        "--device-id", kDevice,   "--script",   file};
    TestSupport::RunResult r;
    if (window) {
        TestSupport::WindowRun run;
        run.display = display;
        r = TestSupport::RunShooterInWindow(run, args);
    } else {
        std::vector<std::string> headless{"--headless"};
        headless.insert(headless.end(), args.begin(), args.end());
        r = TestSupport::Run("shooter", headless);
    }
    return {r.exitCode, r.output};
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(HostParity, TheDocsExamplePassesInBothHosts) {
    if (!TestSupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    const std::string example = TestSupport::DocsAutomationExample();
    ASSERT_NE(example.find("autoplay"), std::string::npos) << "the example was found:\n" << example;
    TempDir data;
    const Outcome headless = RunIn(false, data, "headless", example, 0);
    const Outcome window = RunIn(true, data, "window", example, 173);
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(window.exitCode, 0) << window.output;
}

TEST(HostParity, ScreenshotsOfTheSameFramesAreTheSamePictures) {
    if (!TestSupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    const std::string script = R"(wait 4
screenshot SHOTS/menu.png
tap Weapons
frames 1
screenshot SHOTS/shop.png
tap Back
tap Play
tap Level1
tap Start
wait 1
tap OK
wait 1
screenshot SHOTS/level.png
hold fire
frames 3
screenshot SHOTS/fire.png
release fire
expect-player loaded < 12
quit
)";
    TempDir data;
    const Outcome headless = RunIn(false, data, "headless", script, 0);
    const Outcome window = RunIn(true, data, "window", script, 174);
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    ASSERT_EQ(window.exitCode, 0) << window.output;
    for (const char* shot : {"menu.png", "shop.png", "level.png", "fire.png"}) {
        const std::string a = Bytes(data.File(std::string("headless-shots/") + shot));
        const std::string b = Bytes(data.File(std::string("window-shots/") + shot));
        EXPECT_FALSE(a.empty()) << shot;
        EXPECT_TRUE(a == b) << shot << " differs between the hosts";
    }
}
