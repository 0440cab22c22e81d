// The menu's cross-promotion control, tapped by a script, with cross-promotion switched off (as
// shipped) and on.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

TestSupport::RunResult TapMoreGames(const TestSupport::TempDir& data, const std::string& contentDir) {
    const std::string script = data.File("script.txt");
    std::ofstream(script)
        << "wait 4\nexpect MainPanel/CrossPromo text MORE GAMES\ntap CrossPromo\nframes 2\nquit\n";
    std::vector<std::string> args{"--headless", "--data-dir", data.Path(), "--script", script};
    if (!contentDir.empty()) args.insert(args.end(), {"--content-dir", contentDir});
    return TestSupport::Run("shooter", args);
}

void Rewrite(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
    change(json);
    std::ofstream(file) << json.dump();
}

constexpr const char* kShown = "CrossPromo: pop-up shown for ";

} // namespace

TEST(CrossPromo, TheMenuControlDoesNothingWhileCrossPromotionIsOff) {
    TestSupport::TempDir data;
    const auto r = TapMoreGames(data, "");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find(kShown), std::string::npos) << r.output;
}

TEST(CrossPromo, TheMenuControlOpensThePopupWhenTheRateSettingsSwitchItOn) {
    TestSupport::TempDir data, content;
    std::filesystem::copy(TestSupport::ContentDir(), content.Path(),
                          std::filesystem::copy_options::recursive);
    Rewrite(content.File("Settings/RateSettings.json"),
            [](nlohmann::json& j) { j["activateCrosspromo"] = true; });
    Rewrite(content.File("Sdk/CrossPromo.json"), [](nlohmann::json& j) { j["rule"] = "always"; });
    const auto r = TapMoreGames(data, content.Path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(kShown), std::string::npos) << r.output;
}
