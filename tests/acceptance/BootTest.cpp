#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>



TEST(Boot, HeadlessRunReachesTheMenuAndExitsZero) {
    TestSupport::TempDir data;
    auto r = TestSupport::Run("shooter", {"--headless", "--seconds", "5", "--data-dir", data.Path(), "--device-id", "boot-test"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: Bootstrap"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: Menu"), std::string::npos) << r.output;
}

TEST(Boot, MissingSettingsAssetExitsMinusOne) {
    TestSupport::TempDir data, content;
    std::ofstream(content.File("Application.json")) << R"({"productName": "Empty"})";
    auto r = TestSupport::Run("shooter", {"--headless", "--seconds", "5", "--data-dir", data.Path(), "--content-dir", content.Path()});
    EXPECT_EQ(r.exitCode, -1) << r.output;
    EXPECT_NE(r.output.find("KRT Settings not found!"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Scene loaded: Menu"), std::string::npos);
}

TEST(Boot, BadOptionIsRefusedWithUsage) {
    auto r = TestSupport::Run("shooter", {"--frames", "many"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames needs a non-negative integer"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Usage: shooter"), std::string::npos);
}
