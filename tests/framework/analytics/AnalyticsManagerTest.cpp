/*
 * Exercises the analytics manager from launch to destruction: ad milestones, retention dates,
 * settings gates, message payloads, providers and duplicate managers. A typical case writes the
 * settings asset, launches, posts messages or makes static calls, advances time and then compares
 * the recorder's lines, the SaveVault keys and the log. Ad requests are only marked when they
 * arrive and are counted in the next frame, and the retention check waits for a delay after
 * launch, so the frames and seconds between steps are part of each scenario. Counters and due
 * dates live in SaveVault and link one launch to the next.
 */
#include "framework/analytics/AnalyticsManager.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "framework/analytics/FacebookAnalyticsController.h"
#include "tests/framework/analytics/AnalyticsFixture.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

using namespace AnalyticsTest;
using Engine::LogLevel;

namespace {

class AnalyticsManagerTest : public AnalyticsFixture {
protected:
    // Plays a frame after the message, so that calls in a row count one by one; without it they
    // would merge into a single count.
    void FinishInterstitial() {
        Post(AnalyticsManager::TrackInterstitialMessageID);
        fx.Frames(1);
    }
    void PayRewarded() {
        Post(AnalyticsManager::TrackRewardedVideoMessageID);
        fx.Frames(1);
    }
    int CountOf(const std::string& call) const {
        return static_cast<int>(std::count(recorder->calls.begin(), recorder->calls.end(), call));
    }
};

TEST_F(AnalyticsManagerTest, HundredthInterstitialIsTheMilestoneInRelease) {
    Engine::Application::SetDebugBuild(false);
    WriteAnalytics({});
    Launch();
    // Starting two short of the target puts the next three counts at 99, 100 and 101, one on each
    // side of the milestone and one on it.
    SaveVault::SetInt(AnalyticsManager::InterstitialsKey, 98);
    FinishInterstitial(); // 99th
    EXPECT_TRUE(recorder->calls.empty());
    FinishInterstitial(); // 100th
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"TrackInterstitial 100"});
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "KR: Interstitial Event 100"));
    FinishInterstitial(); // 101st
    // A milestone is hit on equality, not on reaching or passing it, so count 101 adds no second
    // report.
    EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::InterstitialsKey), 101);
}

TEST_F(AnalyticsManagerTest, CountersStopAtTheirLimit) {
    WriteAnalytics({});
    Launch();
    // One more increment would overflow an int, so a full counter must stay where it is and report
    // nothing.
    const int top = std::numeric_limits<int>::max();
    SaveVault::SetInt(AnalyticsManager::InterstitialsKey, top);
    SaveVault::SetInt(AnalyticsManager::RewardedKey, top);
    FinishInterstitial();
    Post(AnalyticsManager::TrackRewardedVideoMessageID);
    fx.Frames(1);
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::InterstitialsKey), top);
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::RewardedKey), top);
    EXPECT_TRUE(recorder->calls.empty());
}

// Only the threshold is divided; the report keeps the configured number. Interstitial targets 100,
// 200 and 300 fire at counts 10, 20 and 30. Rewarded targets 25, 50 and 100 fire within ten
// payouts, at 2, 5 and 10, since 25 / 10 drops its remainder.
TEST_F(AnalyticsManagerTest, DevelopmentBuildsDivideMilestonesByTen) {
    Engine::Application::SetDebugBuild(true);
    WriteAnalytics({});
    Launch();
    for (int i = 1; i <= 30; ++i)
        FinishInterstitial();
    for (int i = 1; i <= 10; ++i)
        PayRewarded();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"TrackInterstitial 100", "TrackInterstitial 200",
                                                         "TrackInterstitial 300", "TrackRewardedVideo 25",
                                                         "TrackRewardedVideo 50", "TrackRewardedVideo 100"}));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "KR: Rewarded Event 25"));
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::RewardedKey), 10);
}

TEST_F(AnalyticsManagerTest, MessagesOfOneFrameCountOnce) {
    WriteAnalytics({});
    Launch();
    // Two messages and a static call before the frame all set the same pending request, so the
    // counter goes up by one.
    Post(AnalyticsManager::TrackInterstitialMessageID);
    Post(AnalyticsManager::TrackInterstitialMessageID);
    AnalyticsManager::TrackInterstitial();
    fx.Frames(1);
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::InterstitialsKey), 1);
    // A second frame without new requests checks that the pending mark was cleared when it was
    // counted.
    fx.Frames(1);
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::InterstitialsKey), 1);
}

TEST_F(AnalyticsManagerTest, EmptyMilestoneListSwitchesCountingOff) {
    WriteAnalytics({{"numberOfInterstitialsToTrack", nlohmann::json::array()},
                    {"numberOfRewardedToTrack", nlohmann::json::array()}});
    Launch();
    FinishInterstitial();
    PayRewarded();
    // With no targets the counter is not even created, so the key is absent and not 0.
    EXPECT_FALSE(SaveVault::HasKey(AnalyticsManager::InterstitialsKey));
    EXPECT_FALSE(SaveVault::HasKey(AnalyticsManager::RewardedKey));
}

TEST_F(AnalyticsManagerTest, FirstListedOfEqualTargetsWins) {
    Engine::Application::SetDebugBuild(true);
    // Divided by ten, 100 and 105 both become 10. At count 10 the list is searched in order and
    // only the first match is reported.
    WriteAnalytics({{"numberOfInterstitialsToTrack", {100, 105}}});
    Launch();
    for (int i = 1; i <= 10; ++i)
        FinishInterstitial();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"TrackInterstitial 100"});
}

// A value of the wrong type reads as 0, so this interstitial is number 1 and replaces the string.
// Two warnings result: one from SaveVault about the type and one from the manager about restarting
// the count.
TEST_F(AnalyticsManagerTest, UnreadableCounterCountsAgain) {
    Engine::Application::SetDebugBuild(false);
    WriteAnalytics({});
    Launch();
    SaveVault::SetString(AnalyticsManager::InterstitialsKey, "x");
    FinishInterstitial();
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::InterstitialsKey), 1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning, "SaveVault: key 'Analyticas_KR_Interstitials' holds a "
                                                    "System.String, not a System.Int32"));
    EXPECT_TRUE(
        fx.log->Contains(LogLevel::Warning, "KR: Analyticas_KR_Interstitials unreadable, counting from 0"));
}

TEST_F(AnalyticsManagerTest, FirstLaunchStoresRetentionDates) {
    WriteAnalytics({});
    Launch();
    // Stops half a second short of the delay to show that nothing is stored early; the next second
    // crosses it.
    fx.Seconds(AnalyticsManager::RetentionDelaySeconds - 0.5f);
    EXPECT_FALSE(SaveVault::HasKey(AnalyticsManager::FirstStartRetentionKey));
    fx.Seconds(1.0f);
    // Due dates are the launch date plus the configured days: March 10 + 3 is March 13, + 7 is
    // March 17, and + 28 is March 38, which is April 7.
    EXPECT_EQ(SaveVault::GetString("RetentionDay3", ""), "2026-03-13");
    EXPECT_EQ(SaveVault::GetString("RetentionDay7", ""), "2026-03-17");
    EXPECT_EQ(SaveVault::GetString("RetentionDay28", ""), "2026-04-07");
    EXPECT_EQ(SaveVault::GetInt(AnalyticsManager::FirstStartRetentionKey), 1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "KR: Retention Event First Start = 0"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "KR: Retention Event Set for = 2026-03-13"));
    // The first launch only stores dates; reporting is left to later launches.
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(AnalyticsManagerTest, ReturningPlayerGetsOneDayPerLaunch) {
    WriteAnalytics({});
    Launch();
    fx.Seconds(11.0f);
    // Day 30 is April 9, later than all three stored dates, so each of them is already due when
    // the player returns.
    today = 30;
    std::vector<std::string> reported;
    // One launch more than there are days: the first three report days 3, 7 and 28 in turn, and
    // the fourth must find nothing left.
    for (int launch = 0; launch < 4; ++launch) {
        Launch();
        fx.Seconds(11.0f);
        // Copied before the next Launch replaces the recorder.
        reported.insert(reported.end(), recorder->calls.begin(), recorder->calls.end());
    }
    EXPECT_EQ(reported,
              (std::vector<std::string>{"TrackEvent Retention_Day_3_", "TrackEvent Retention_Day_7_",
                                        "TrackEvent Retention_Day_28_"}));
    // A reported day loses its key, which is what keeps it from being reported again.
    EXPECT_FALSE(SaveVault::HasKey("RetentionDay3"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "KR: Retention Event Day 7"));
}

// Day 0 is stored with the date of the first launch itself, so it is due at once, but the launch
// that stores it does not report it. The second launch on the same date does, while day 3 still
// waits.
TEST_F(AnalyticsManagerTest, DayZeroIsDueOnTheNextLaunch) {
    WriteAnalytics({{"dayToTrackRetention", {0, 3}}});
    Launch();
    fx.Seconds(11.0f);
    Launch();
    fx.Seconds(11.0f);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"TrackEvent Retention_Day_0_"});
}

TEST_F(AnalyticsManagerTest, RetentionEventsNameTheirPlatform) {
    WriteAnalytics({{"dayToTrackRetention", {0}}});
    // Android and iOS add a lower-case suffix; another platform adds none, which leaves the name
    // ending in its underscore.
    const std::pair<const char*, const char*> cases[] = {
        {"Android", "TrackEvent Retention_Day_0_android"},
        {"iOS", "TrackEvent Retention_Day_0_ios"},
        {"Linux", "TrackEvent Retention_Day_0_"},
    };
    for (const auto& [platform, event] : cases) {
        Engine::Application::SetPlatform(platform);
        // Makes every platform begin with a first launch. Otherwise the first-start key would
        // remain with day 0 already used up, and the second platform would have nothing to report.
        SaveVault::DeleteAll();
        // The first launch stores the date, the second reports it; the recorder checked below
        // belongs to the second.
        Launch();
        fx.Seconds(11.0f);
        Launch();
        fx.Seconds(11.0f);
        EXPECT_EQ(recorder->calls, std::vector<std::string>{event}) << platform;
    }
}

TEST_F(AnalyticsManagerTest, DayAddedAfterTheFirstLaunchIsNeverReported) {
    WriteAnalytics({{"dayToTrackRetention", {3}}});
    Launch();
    fx.Seconds(11.0f);
    // Day 1 joins the list after the dates were stored. Dates are written on the first launch
    // only, so it has none and cannot fall due.
    WriteAnalytics({{"dayToTrackRetention", {1, 3}}});
    // March 12 is past what day 1 would have been, March 11, but before day 3's stored March 13,
    // so silence here shows that day 1 was left out.
    today = 2;
    Launch();
    fx.Seconds(11.0f);
    EXPECT_TRUE(recorder->calls.empty());
    today = 3;
    Launch();
    fx.Seconds(11.0f);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"TrackEvent Retention_Day_3_"});
}

// A first-start value of the wrong type ends the check before a date is stored. Unlike the ad
// counters, which warn and start again, this is logged as information, and no error line may
// appear.
TEST_F(AnalyticsManagerTest, RetentionFailureEndsTheCheckWithAnInformationLine) {
    WriteAnalytics({});
    SaveVault::SetString(AnalyticsManager::FirstStartRetentionKey, "not a number");
    Launch();
    fx.Seconds(11.0f);
    EXPECT_FALSE(SaveVault::HasKey("RetentionDay3"));
    EXPECT_FALSE(fx.log->Contains(LogLevel::Info, "KR: Retention Event First Start = 0"));
    EXPECT_TRUE(fx.log->Contains(
        LogLevel::Info, "SaveVault: key 'FirstStartRetention' holds a System.String, not a System.Int32"));
    EXPECT_TRUE(fx.log->Texts(LogLevel::Error).empty());
}

TEST_F(AnalyticsManagerTest, DueDatesCountCalendarDaysAcrossClockChanges) {
    // Nights of 25 and 23 hours in a zone with daylight saving: one day later is the next date.
    // The zone is the process's: the cases that run after this one get theirs back.
    struct ZoneForThisCase {
        // Optional, so that a variable that was not set can be told from one set to an empty
        // string; the destructor unsets it in the first case.
        std::optional<std::string> before;
        ZoneForThisCase() {
            if (const char* tz = std::getenv("TZ")) before = tz;
            setenv("TZ", "Europe/Berlin", 1);
            // Makes the C library take up the new TZ value before the local times below are
            // computed.
            tzset();
        }
        // As a destructor it also restores the zone when the test is left early through an
        // exception.
        ~ZoneForThisCase() {
            if (before)
                setenv("TZ", before->c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }
    } zone;
    WriteAnalytics({{"dayToTrackRetention", {1}}});
    struct Case {
        int month, day, hour, minute;
        const char* due;
    };
    // Adding 24 hours would miss both dates. October 25 has 25 hours, so 00:30 plus 24 hours is
    // 23:30 on the same day; March 29 has 23 hours, so March 28 23:30 plus 24 hours is 00:30 on
    // March 30.
    for (const Case c : {Case{10, 25, 0, 30, "2026-10-26"}, Case{3, 28, 23, 30, "2026-03-29"}}) {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = c.month - 1;
        tm.tm_mday = c.day;
        tm.tm_hour = c.hour;
        tm.tm_min = c.minute;
        tm.tm_isdst = -1;
        const auto now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
        // Replaces the fixture's clock and copies now, since the loop variable is gone after this
        // pass.
        AnalyticsManager::SetClock([now] { return now; });
        // Makes the next launch count as a first one again, so it overwrites the RetentionDay1
        // date left by the pass before.
        SaveVault::DeleteKey(AnalyticsManager::FirstStartRetentionKey);
        Launch();
        fx.Seconds(11.0f);
        EXPECT_EQ(SaveVault::GetString("RetentionDay1", ""), c.due) << c.due;
    }
}

TEST_F(AnalyticsManagerTest, GatesFollowTheSettings) {
    // Switches not named here stay off, so login, share, invite, moves and coins must be dropped.
    // The rate switch covers the rating and its popup alike. Level 2 is listed twice but must be
    // reported once, and level 3 is not listed.
    WriteAnalytics({{"homeScreen", true}, {"rate", true}, {"levelsToTrack", {2, 2, 5}}});
    Launch();
    AnalyticsManager::TrackScreen("Main Menu");
    AnalyticsManager::TrackLogin("Facebook");
    AnalyticsManager::TrackShare("x");
    AnalyticsManager::TrackInvite(2, "x");
    AnalyticsManager::TrackMovesAdded();
    AnalyticsManager::TrackObtainedCoins("shop", 5);
    AnalyticsManager::TrackRate("menu");
    AnalyticsManager::TrackShowRatePopup("menu");
    AnalyticsManager::TrackLevelProgression(2);
    AnalyticsManager::TrackLevelProgression(3);
    // Goes through with no switch of its own.
    AnalyticsManager::TrackBase("Custom", nullptr);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"TrackScreen Main Menu", "TrackRate menu", "TrackShowRatePopup menu",
                                        "TrackLevelProgression 2", "TrackEvent Custom"}));
}

TEST_F(AnalyticsManagerTest, MessagePayloadsAndTheirDefaults) {
    WriteAnalytics({{"homeScreen", true},
                    {"login", true},
                    {"share", true},
                    {"invite", true},
                    {"rate", true},
                    {"coinsAdded", true},
                    {"movesAdded", true},
                    {"levelsToTrack", {0, 4}}});
    Launch();
    Post(AnalyticsManager::TrackScreenMessageID);
    // A missing payload gives the default "ScreenName", but a value of the wrong type gives an
    // empty name.
    Post(AnalyticsManager::TrackScreenMessageID, Data({{"screenName", 7}}));
    Post(AnalyticsManager::TrackLoginMessageID);
    Post(AnalyticsManager::TrackShareMessageID, Data({{"socialNetwork", std::string("Net")}}));
    // The integer 3 is no network name, so the default "SocialNetwork" stands in, while the valid
    // amount 4 is kept. With no payload at all the amount is 1.
    Post(AnalyticsManager::TrackInviteMessageID, Data({{"socialNetwork", 3}, {"amount", 4}}));
    Post(AnalyticsManager::TrackInviteMessageID);
    Post(AnalyticsManager::TrackRateMessageID);
    Post(AnalyticsManager::TrackShowRatePopupMessageID);
    Post(AnalyticsManager::TrackMovesAddedMessageID);
    Post(AnalyticsManager::TrackLevelProgressionMessageID); // no payload: ignored
    Post(AnalyticsManager::TrackLevelProgressionMessageID, Data({}));
    Post(AnalyticsManager::TrackLevelProgressionMessageID, Data({{"level", 4}}));
    // Without a coin count the event still goes out, with 0 coins; without an origin, as in the
    // next post, it is dropped.
    Post(AnalyticsManager::TrackObtainedCoinsMessageID, Data({{"origin", std::string("shop")}}));
    Post(AnalyticsManager::TrackObtainedCoinsMessageID, Data({{"coins", 5}}));
    Post(AnalyticsManager::TrackObtainedCoinsMessageID,
         Data({{"origin", std::string("win")}, {"coins", 50}}));
    // Thirteen lines from fifteen posts: the level message with no payload and the coins message
    // with no origin leave none.
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{
                  "TrackScreen ScreenName", "TrackScreen ", "TrackLogin Facebook", "TrackShare Net",
                  "TrackInvite 4 SocialNetwork", "TrackInvite 1 SocialNetwork", "TrackRate Rate",
                  "TrackShowRatePopup ", "TrackMovesAdded", "TrackLevelProgression 0",
                  "TrackLevelProgression 4", "TrackObtainedCoins shop 0", "TrackObtainedCoins win 50"}));
    EXPECT_EQ(fx.log->Texts(LogLevel::Warning).back(), AnalyticsManager::CoinsFormatWarning);
}

TEST_F(AnalyticsManagerTest, WrongTypedNumbersWarnAndFallBack) {
    WriteAnalytics({{"invite", true}, {"levelsToTrack", {0}}});
    Launch();
    // The text "3" is not converted to a number. The level falls back to 0, visible only because 0
    // is listed, and the invite amount to 1; both log a warning.
    Post(AnalyticsManager::TrackLevelProgressionMessageID, Data({{"level", std::string("3")}}));
    Post(AnalyticsManager::TrackInviteMessageID, Data({{"amount", std::string("3")}}));
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"TrackLevelProgression 0", "TrackInvite 1 SocialNetwork"}));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning, AnalyticsManager::LevelFormatWarning));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning, AnalyticsManager::InviteAmountWarning));
}

TEST_F(AnalyticsManagerTest, CrossPromoEvents) {
    WriteAnalytics({});
    Launch();
    // The bundle is optional: given, it becomes the "bundle" parameter; left out, the event
    // carries no parameters. No setting has to be switched on for these events.
    AnalyticsManager::TrackCrossPromo(AnalyticsManager::CrossPromoEvent::Shown, std::string("com.other"));
    AnalyticsManager::TrackCrossPromo(AnalyticsManager::CrossPromoEvent::Downloaded);
    AnalyticsManager::TrackCrossPromo(AnalyticsManager::CrossPromoEvent::NotAvailable);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"TrackEvent CrossPromo_Shown bundle=com.other",
                                                         "TrackEvent CrossPromo_Downloaded",
                                                         "TrackEvent CrossPromo_NotAvailable"}));
}

TEST_F(AnalyticsManagerTest, ModuleOffDoesNothing) {
    // The rate switch and the Facebook provider are on purpose enabled, so that the module flag
    // alone accounts for the silence: no observing, no retention dates and no added back-end.
    WriteAnalytics({{"rate", true}});
    settings.LoadAnalyticsModule = false;
    settings.analyticsProviders = {AnalyticsProviders::Facebook};
    Launch();
    fx.Seconds(11.0f);
    Post(AnalyticsManager::TrackRateMessageID);
    EXPECT_FALSE(SaveVault::HasKey(AnalyticsManager::FirstStartRetentionKey));
    EXPECT_FALSE(SaveVault::HasKey("RetentionDay3"));
    EXPECT_EQ(manager->GetComponent<FacebookAnalyticsController>(), nullptr);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(AnalyticsManagerTest, EmptyProviderListIsAnError) {
    WriteAnalytics({});
    settings.analyticsProviders.clear();
    Launch();
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, AnalyticsManager::NoProvidersError));
}

TEST_F(AnalyticsManagerTest, FacebookProviderAddsItsBackEnd) {
    WriteAnalytics({});
    settings.analyticsProviders = {AnalyticsProviders::Firebase, AnalyticsProviders::Facebook};
    Launch();
    auto* facebook = manager->GetComponent<FacebookAnalyticsController>();
    ASSERT_NE(facebook, nullptr);
    // The order matches the provider's zero-based place in the settings list, here second after
    // Firebase.
    EXPECT_EQ(facebook->Order(), 1);
    // The recorder and the Facebook controller; listing Firebase does not add a component.
    EXPECT_EQ(manager->_analyticsControllers.size(), 2u);
}

TEST_F(AnalyticsManagerTest, ObservesFromItsStartUntilItIsDestroyedAndADuplicateNever) {
    WriteAnalytics({{"homeScreen", true}});
    auto& manager = Launch();
    // The second manager gets a frame to start, yet must not observe messages, or the screen would
    // be reported twice.
    world().CreateObject("Other", root).AddComponent<AnalyticsManager>();
    fx.Frames(1);
    Post(AnalyticsManager::TrackScreenMessageID);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"TrackScreen ScreenName"})
        << "one call, not one per manager";

    // Cleared so that the final emptiness check covers only what is posted after the manager is
    // gone.
    recorder->calls.clear();
    // Destroys the component and not its game object, so the recorder pointer stays valid for the
    // last check.
    world().DestroyImmediate(&manager); // the recorder beside it stays
    Post(AnalyticsManager::TrackScreenMessageID);
    Post(AnalyticsManager::TrackInterstitialMessageID);
    // An interstitial is counted a frame after its message, so a manager still observing would
    // show itself only here.
    fx.Frames(1);
    EXPECT_TRUE(recorder->calls.empty());
}

// There is no Launch in this case, so Instance is null and the static calls must return without
// reaching a back-end.
TEST_F(AnalyticsManagerTest, StaticCallsWithoutManagerReachNobody) {
    AnalyticsManager::TrackBase("x", nullptr);
    AnalyticsManager::TrackInterstitial();
    AnalyticsManager::TrackCrossPromo(AnalyticsManager::CrossPromoEvent::Shown);
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
}

TEST_F(AnalyticsManagerTest, MissingSubAssetUsesDefaults) {
    // No asset of this name is written, so the settings fall back to their built-in values: the
    // three interstitial targets, and the rate switch off.
    settings.analyticsSettings.path = "Nowhere";
    Launch();
    EXPECT_EQ(manager->numberOfInterstitialsToTrack(), (std::vector<std::int32_t>{100, 200, 300}));
    EXPECT_FALSE(manager->rate());
}

} // namespace
