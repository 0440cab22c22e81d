/*
 * Runs one fixed script of tracking calls through several analytics back-ends and compares what
 * comes out. CallEverything is that script: a NameSink turns it into composed event names, the
 * Facebook controller into lines of the social SDK's events file, and the Firebase controller into
 * no events file. AppEvents reads the SDK's file back as JSON, so those cases check what was
 * written and not what was called. The SDK is reached through static calls, which is why the
 * fixture resets it before a case launches its manager.
 */
#include "framework/analytics/FacebookAnalyticsController.h"

#include "engine/core/AtomicFile.h"
#include "framework/analytics/FirebaseAnalyticsController.h"
#include "sdk/social/SocialSdk.h"
#include "tests/framework/analytics/AnalyticsFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace AnalyticsTest;
using Engine::LogLevel;

namespace {

// Keeps only the composed names: a subclass that overrides the sink alone.
class NameSink : public BaseAnalyticsController {
public:
    std::vector<std::string> names;
    void TrackEvent(const std::string& name, EventParams params) override {
        // The base composes names only, so its calls arrive with null parameters; the script's own
        // TrackEvent passes nullptr too, so the check holds for the whole script.
        EXPECT_EQ(params, nullptr);
        names.push_back(name);
    }
};

// Expects one JSON document per line, in the order written. A file that does not exist gives an
// empty vector, while a malformed line makes parse throw and fails the test.
std::vector<nlohmann::json> AppEvents() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(Sdk::SocialSdk::EventsFilePath());
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsControllersTest : public AnalyticsFixture {
protected:
    // Runs after the base fixture is built and before the test body, so Init in a test or during
    // Launch starts from a reset SDK.
    AnalyticsControllersTest() { Sdk::SocialSdk::Reset(); }
};

// The order of calls here is the order of the expected lists in both tests that compare results,
// so a call added or moved here needs the same change in each list.
void CallEverything(IAnalyticsController& c) {
    c.TrackScreen("Main Menu");
    c.TrackLogin("Social Net");
    c.TrackInvite(3, "Social Net");
    c.TrackShare("Social Net");
    c.TrackLevelProgression(12);
    c.TrackMovesAdded();
    c.TrackObtainedCoins("shop", 40);
    c.TrackRate("Rate");
    c.TrackShowRatePopup("Rate");
    c.TrackInterstitial(100);
    c.TrackRewardedVideo(25);
    c.TrackEvent("Retention_Day_3_", nullptr);
}

TEST(BaseAnalyticsController, ComposesNamesFromTheTable) {
    TestSupport::WorldFixture fx;
    auto& sink = fx.world().CreateObject("Sink").AddComponent<NameSink>();
    CallEverything(sink);
    // Spaces in arguments become underscores, as in "Main Menu" to "Show_Main_Menu". The invite
    // amount 3, the level 12 and the 40 coins leave no trace in the names, while the ad counts 100
    // and 25 do.
    EXPECT_EQ(sink.names, (std::vector<std::string>{
                              "Show_Main_Menu", "Login_Social_Net", "Invitation_Social_Net",
                              "Share_Social_Net", "Level_Completed", "Moves_Added", "Coins_Added", "Rated",
                              "Rate_Shown", "Interstitial_100", "Video_Reward_25", "Retention_Day_3_"}));
    EXPECT_EQ(BaseAnalyticsController::Event::RateDeclined(), "Rate_Declined");
    // Both outer spaces are replaced, not trimmed, and the tab stays: only the space character is
    // mapped.
    EXPECT_EQ(BaseAnalyticsController::Underscored(" a\tb "), "_a\tb_");
}

TEST_F(AnalyticsControllersTest, FacebookSendsItsOwnEvents) {
    WriteAnalytics({});
    settings.analyticsProviders = {AnalyticsProviders::Facebook};
    Launch();
    auto* facebook = manager->GetComponent<FacebookAnalyticsController>();
    ASSERT_NE(facebook, nullptr);
    // Launching has already written the activation event; removing the file leaves just the
    // script's twelve entries to compare.
    std::remove(Sdk::SocialSdk::EventsFilePath().c_str());
    CallEverything(*facebook);
    const auto events = AppEvents();
    // Whole objects are compared, so an entry listed without "parameters" must not carry that key.
    // The invite amount travels as valueToSum 3.0, the level goes into the event name, and the 40
    // coins are a parameter while valueToSum stays 1.0.
    const std::vector<nlohmann::json> expected = {
        {{"event", "Show"}, {"valueToSum", 1.0}, {"parameters", {{"screenName", "Main Menu"}}}},
        {{"event", "Login"}, {"valueToSum", 1.0}},
        {{"event", "Friends_Invited"}, {"valueToSum", 3.0}},
        {{"event", "Share"}, {"valueToSum", 1.0}},
        {{"event", "Progress_Level_12"}, {"valueToSum", 1.0}},
        {{"event", "Moves_Added"}, {"valueToSum", 1.0}},
        {{"event", "Coins_Added"}, {"valueToSum", 1.0}, {"parameters", {{"origin", "shop"}, {"coins", 40}}}},
        {{"event", "Rated"}, {"valueToSum", 1.0}, {"parameters", {{"origin", "Rate"}}}},
        {{"event", "Rate_Popup"}, {"valueToSum", 1.0}},
        {{"event", "Ads_Interstitial_100"}, {"valueToSum", 1.0}},
        {{"event", "Ads_Rewarded_25"}, {"valueToSum", 1.0}},
        {{"event", "Retention_Day_3_"}, {"valueToSum", 1.0}},
    };
    // Must be an ASSERT: the loop below indexes events by the size of expected and would run past
    // the end of a shorter list.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(events[i], expected[i]) << i;
}

TEST_F(AnalyticsControllersTest, FacebookInitialisesTheSdkOnceAndActivates) {
    WriteAnalytics({{"rate", true}});
    settings.analyticsProviders = {AnalyticsProviders::Facebook};
    Launch();
    EXPECT_TRUE(Sdk::SocialSdk::IsInitialized());
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, FacebookAnalyticsController::InitializeLine));
    // Registered once: one rate call, one app event.
    AnalyticsManager::TrackRate("Rate");
    auto events = AppEvents();
    // One activation from the launch plus one rate event; a back-end registered twice would make
    // it three.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], Sdk::SocialSdk::kActivateAppEvent);
    EXPECT_EQ(events[1]["event"], "Rated");
}

TEST_F(AnalyticsControllersTest, AlreadyInitialisedSdkOnlyActivates) {
    WriteAnalytics({});
    // Initialising before the launch sends the controller down its other path: no initialise line
    // in the log, but still exactly one activation event.
    Sdk::SocialSdk::Init(nullptr, nullptr);
    settings.analyticsProviders = {AnalyticsProviders::Facebook};
    Launch();
    EXPECT_FALSE(fx.log->Contains(LogLevel::Info, FacebookAnalyticsController::InitializeLine));
    const auto events = AppEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], Sdk::SocialSdk::kActivateAppEvent);
}

TEST_F(AnalyticsControllersTest, UnlistedFacebookSwitchesItsObjectOff) {
    WriteAnalytics({});
    Launch(); // providers: Firebase only
    // Added by hand because the settings list only Firebase; -1 is the order of a provider that is
    // not in the list.
    auto& facebook = manager->gameObject().AddComponent<FacebookAnalyticsController>();
    EXPECT_EQ(facebook.Order(), -1);
    fx.Frames(1);
    // The whole game object goes inactive, not just this component, and the manager and recorder
    // sit on the same object.
    EXPECT_FALSE(manager->gameObject().ActiveSelf());
    EXPECT_FALSE(Sdk::SocialSdk::IsInitialized());
}

TEST_F(AnalyticsControllersTest, FirebaseReceivesEverythingAndSendsNothing) {
    WriteAnalytics({{"rate", true}, {"homeScreen", true}});
    Launch();
    auto& firebase = manager->gameObject().AddComponent<FirebaseAnalyticsController>();
    // The recorder and the Firebase controller; the new one counts at once, with no frame in
    // between.
    EXPECT_EQ(manager->_analyticsControllers.size(), 2u);
    AnalyticsManager::TrackRate("Rate");
    AnalyticsManager::TrackScreen("Menu");
    CallEverything(firebase);
    EXPECT_FALSE(Engine::FileExists(Sdk::SocialSdk::EventsFilePath()));
    // Only the two static calls go through the manager to the recorder. CallEverything talks to
    // the Firebase controller directly and so adds no lines here.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"TrackRate Rate", "TrackScreen Menu"}));
}

} // namespace
