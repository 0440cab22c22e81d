// The menu's cross-promotion control, tapped by a script, with cross-promotion switched off (as
// shipped) and on, and the pop-up it opens: drawn over the menu, closed by its close control.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Runs a script that waits for the menu, checks the control's label and taps it. The before and
// after texts are pasted in around the tap, so each must be made of whole lines ending in a
// newline, or the next command would join its last line. An empty contentDir leaves the option out
// and the game uses its default content.
TestSupport::RunResult TapMoreGames(const TestSupport::TempDir& data, const std::string& contentDir,
                                    const std::string& before = "", const std::string& after = "") {
    const std::string script = data.File("script.txt");
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(script) << "wait 4\nexpect MainPanel/CrossPromo text MORE GAMES\n"
                          << before << "tap CrossPromo\nframes 2\n"
                          << after << "quit\n";
    std::vector<std::string> args{"--headless", "--data-dir", data.Path(), "--script", script};
    if (!contentDir.empty()) args.insert(args.end(), {"--content-dir", contentDir});
    return TestSupport::Run("shooter", args);
}

// Changes the parsed file in place and writes it back, keeping the other keys. The reading stream
// is closed before the same file is opened for writing, which empties it. A file that is missing
// or not JSON makes parse throw, which fails the test.
void Rewrite(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
    change(json);
    std::ofstream(file) << json.dump();
}

// Only the fixed start of the log line, as what follows names the pop-up shown.
constexpr const char* kShown = "CrossPromo: pop-up shown for ";

// A copy of the shipped content with cross-promotion on and a pop-up for every request.
void SwitchCrossPromotionOn(const TestSupport::TempDir& content) {
    // The edits below go to this copy, so the shipped content stays as it is for other tests.
    std::filesystem::copy(TestSupport::ContentDir(), content.Path(),
                          std::filesystem::copy_options::recursive);
    Rewrite(content.File("Settings/RateSettings.json"),
            [](nlohmann::json& j) { j["activateCrosspromo"] = true; });
    Rewrite(content.File("Sdk/CrossPromo.json"), [](nlohmann::json& j) { j["rule"] = "always"; });
}

// A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(CrossPromo, TheMenuControlDoesNothingWhileCrossPromotionIsOff) {
    TestSupport::TempDir data;
    const auto r = TapMoreGames(data, "");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The exit code checked first shows that the script ran through, so a missing line means the
    // tap opened nothing.
    EXPECT_EQ(r.output.find(kShown), std::string::npos) << r.output;
}

TEST(CrossPromo, TheMenuControlOpensThePopupWhenTheRateSettingsSwitchItOn) {
    TestSupport::TempDir data, content;
    SwitchCrossPromotionOn(content);
    const auto r = TapMoreGames(data, content.Path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(kShown), std::string::npos) << r.output;
}

TEST(CrossPromo, ThePopupIsDrawnOverTheMenuAndItsCloseControlReturnsToTheMenu) {
    TestSupport::TempDir data, content;
    SwitchCrossPromotionOn(content);
    const std::string menu = data.File("menu.png"), popup = data.File("popup.png"),
                      after = data.File("after.png");
    // The pop-up closes by itself after its seconds; the close is tapped well before.
    const auto r = TapMoreGames(data, content.Path(), "screenshot " + menu + "\n",
                                "screenshot " + popup + "\nexpect-no-log CrossPromo: pop-up timed out\n" +
                                    "tap CrossPromoClose\nframes 2\n" +
                                    "expect-log CrossPromo: pop-up closed by the player\n" + "screenshot " +
                                    after + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Two missing screenshots would compare as equal below, so the first must have content.
    ASSERT_FALSE(Bytes(menu).empty());
    EXPECT_NE(Bytes(popup), Bytes(menu)) << "the pop-up is not on the screen";
    // Compares the PNG files byte for byte, so the menu itself has to look the same at both
    // moments.
    EXPECT_EQ(Bytes(after), Bytes(menu)) << "the pop-up is still on the screen after its close control";
}
