#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

TEST(Boot, HeadlessRunReachesTheMenuAndExitsZero) {
    TestSupport::TempDir data;
    auto r = TestSupport::Run(
        "shooter", {"--headless", "--seconds", "5", "--data-dir", data.Path(), "--device-id", "boot-test"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: Bootstrap"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: Menu"), std::string::npos) << r.output;
    // The shipped settings switch the save file to its enciphered form; the quit notification
    // at the time limit makes the managers write it.
    EXPECT_TRUE(std::filesystem::exists(data.File("AdvancedQASettings.ini")));
    EXPECT_FALSE(std::filesystem::exists(data.File("QASettings.ini")));
}

TEST(Boot, MissingSettingsAssetExitsMinusOne) {
    TestSupport::TempDir data, content;
    std::ofstream(content.File("Application.json")) << R"({"productName": "Empty"})";
    auto r = TestSupport::Run("shooter", {"--headless", "--seconds", "5", "--data-dir", data.Path(),
                                          "--content-dir", content.Path()});
    EXPECT_EQ(r.exitCode, -1) << r.output;
    EXPECT_NE(r.output.find("KRT Settings not found!"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Scene loaded: Menu"), std::string::npos);
}

TEST(Boot, BadOptionIsRefusedWithUsage) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames", "many"}, "--frames needs a non-negative integer"},
        {{"--seconds", "nan"}, "--seconds needs a non-negative number"},
        {{"--seconds", "-1"}, "--seconds needs a non-negative number"},
        {{"--step", "nan"}, "--step needs a number of seconds from 0.000001 to 1"},
        {{"--step", "0"}, "--step needs a number of seconds from 0.000001 to 1"},
        // Would be 0 in the frame clock: the run would never end.
        {{"--step", "1e-300"}, "--step needs a number of seconds from 0.000001 to 1"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--fly"}, "unknown option --fly"},
        {{"--autoplay", "--levels", "0"}, "--levels needs a positive integer"},
        {{"--levels", "3"}, "--levels goes with --autoplay"},
    };
    for (const auto& [args, message] : cases) {
        auto r = TestSupport::Run("shooter", args);
        EXPECT_EQ(r.exitCode, 2) << message;
        EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Usage: shooter"), std::string::npos) << message;
    }
}
