// Another game on the framework: the example is configured and built against the installed
// package alone (find_package(Orsel CONFIG)), apart from this tree, and played twice.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using TestSupport::Has;
using TestSupport::RunCommand;

TEST(FrameworkPackage, TheExampleGameBuildsAgainstTheInstalledFrameworkAndRuns) {
    // The example is built with this machine's own compiler, which makes no arm64 programs.
    if (TestSupport::Emulated())
        GTEST_SKIP() << "an arm64 framework is built against by the cross toolchain, not by this test";
    TestSupport::TempDir root;
    const std::string prefix = root.File("prefix");
    auto r = RunCommand(
        {"cmake", "--install", SHOOTER_BUILD_DIR, "--prefix", prefix, "--component", "Development"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/lib/cmake/Orsel/OrselConfig.cmake"));
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/include/orsel/framework/core/MessageManager.h"));

    // Built as this tree is (same compiler and flags, so a sanitizer build links), and nothing else
    // of the tree is visible to it.
    const std::string build = root.File("build");
    r = RunCommand({"cmake", "-S", std::string(SHOOTER_SOURCE_DIR) + "/examples/coin-tapper", "-B", build,
                    "-G", "Ninja", "-DCMAKE_PREFIX_PATH=" + prefix,
                    "-DCMAKE_CXX_COMPILER=" SHOOTER_CXX_COMPILER, "-DCMAKE_CXX_FLAGS=" SHOOTER_CXX_FLAGS,
                    "-DCMAKE_BUILD_TYPE=" SHOOTER_BUILD_TYPE});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = RunCommand({"cmake", "--build", build});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    TestSupport::TempDir data;
    r = RunCommand({build + "/coin-tapper", data.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "Welcome to Coin Tapper\nCoins: 10\nCoins: 20\nCoins: 30\nCoins: 80\n"
                        "rewarded video: watched\nrate prompt: shown and rated\n");
    // The save file kept the coins; the texts follow the language asked for.
    r = RunCommand({build + "/coin-tapper", data.Path(), "Spanish"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Bienvenido a Coin Tapper\nMonedas: 90\n")) << r.output;
    EXPECT_TRUE(Has(r.output, "rate prompt: not shown (rated already)")) << r.output;

    std::stringstream events;
    events << std::ifstream(data.File("app-events.jsonl")).rdbuf();
    EXPECT_TRUE(Has(events.str(), R"("coins":50,"origin":"video")")) << events.str();
    EXPECT_TRUE(Has(events.str(), R"({"event":"Rated")")) << events.str();
}

} // namespace
