// Ads and analytics as a player meets them: the real executable on a fresh data folder, with the
// ad network's fill forced either way.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

constexpr const char* kDevice = "ads-acceptance-test";
// The shipped settings pay this much for a watched video.
constexpr const char* kRewardLine = "ZQ: rewarding coins 100";

RunResult RunScript(const TempDir& data, const std::string& script, std::vector<std::string> extra) {
    return TestSupport::RunShooterScript(data, kDevice, script, extra);
}

// Counts matches that don't overlap: the search resumes after the end of each hit, so "aaa" holds
// "aa" once. The part must not be empty, or the position would never advance and the loop would
// not end.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Names come in file order, over all launches that used the folder. A missing file gives an empty
// list; a line that isn't JSON or lacks an event throws and so fails the test.
std::vector<std::string> AppEventNames(const TempDir& data) {
    std::vector<std::string> names;
    std::ifstream in(data.File("app-events.jsonl"));
    for (std::string line; std::getline(in, line);)
        names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return names;
}

// Exact counts, not mere presence, catch a reward granted twice or music paused and never resumed.
TEST(AdsAcceptance, WatchedRewardedVideoPaysTheRewardAmountOnce) {
    TempDir data;
    const auto r = RunScript(data, R"(wait 6
expect Cash text 0
tap FreeCash
wait 20
expect Cash text 100
expect-log The ad was successfully shown.
quit
)",
                             {"--ad-fill", "always"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Occurrences(r.output, kRewardLine), 1) << r.output;
    EXPECT_EQ(Occurrences(r.output, "Posting Notification [AdvertisementManager.PauseMusic]"), 1);
    EXPECT_EQ(Occurrences(r.output, "Posting Notification [AdvertisementManager.UnpauseMusic]"), 1);
}

TEST(AdsAcceptance, NoFillReportsFailedAndResumesTheMusic) {
    TempDir data;
    const auto r = RunScript(data, R"(wait 6
tap FreeCash
wait 2
expect-log The ad failed to be shown.
expect Cash text 0
quit
)",
                             {"--ad-fill", "never"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ORSEL: Rewarded Video not shown"), std::string::npos);
    // No pause is expected because no video started, yet the resume notification is still posted
    // once.
    EXPECT_EQ(Occurrences(r.output, "Posting Notification [AdvertisementManager.PauseMusic]"), 0);
    EXPECT_EQ(Occurrences(r.output, "Posting Notification [AdvertisementManager.UnpauseMusic]"), 1);
    EXPECT_EQ(Occurrences(r.output, kRewardLine), 0);
}

TEST(AdsAcceptance, TwoDevelopmentLaunchesWriteRateMilestoneAndRetentionEvents) {
    // Both launches share this folder, so the second continues from what the first saved. The
    // first script waits 6 + 20 + 290 = 316 seconds before the prompt, just past five minutes.
    TempDir data;
    // First launch: one video, then five minutes of play make the rate prompt due.
    const auto first = RunScript(data, R"(wait 6
tap FreeCash
wait 20
wait 290
tap Message/OK
tap Play
wait 1
expect RateDialog active
tap RateDialog/Window/Rate
wait 1
quit
)",
                                 {"--ad-fill", "always", "--development"});
    // Stops the test here, since the second launch's results depend on a complete first one.
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("KR: Retention Event First Start = 0"), std::string::npos);

    // Second launch: the retention check runs after 10 seconds; the second video is a milestone.
    const auto second = RunScript(data, R"(wait 12
tap FreeCash
wait 20
quit
)",
                                  {"--ad-fill", "always", "--development"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("KR: Rewarded Event 25"), std::string::npos);

    // Compares the whole list, so an extra, missing or reordered event fails. The first three
    // names come from the first launch, the rest from the second; the first video adds no
    // milestone line.
    EXPECT_EQ(AppEventNames(data),
              (std::vector<std::string>{"fb_mobile_activate_app", "Rate_Popup", "Rated",
                                        "fb_mobile_activate_app", "Retention_Day_0_", "Ads_Rewarded_25"}));
}

} // namespace
