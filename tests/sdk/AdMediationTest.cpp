/*
 * Drives the ad mediation's static calls through simulated time and compares, in order, the
 * reports a listener receives. A show call changes the queryable state at once, but its report
 * waits for a later tick, so tests run a frame or call Tick before comparing. The base fixture
 * resets the mediation and sets known delays for each test, since that state is static and
 * outlives a test. The screen fixture builds on it with a full-screen game button and pointer
 * taps, which show whether the card, the banner or the game takes a press. Two last tests cover
 * clamping and built-in settings.
 */
#include "sdk/ads/AdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "sdk/SdkDriver.h"
#include "sdk/SdkRandom.h"
#include "sdk/ads/AdBanner.h"
#include "sdk/ads/AdCard.h"
#include "sdk/ads/AdFillOverride.h"
#include "sdk/ads/AdMediationConfig.h"
#include "sdk/crosspromo/CrossPromoConfig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Sdk::AdMediation;
using Sdk::AdType;

// Turns every callback into one line of text in a single list, so one comparison catches a
// missing, extra or reordered report. The unnamed string parameter of the show, click, close and
// reward calls is left out of the text.
class Recorder : public Sdk::AdMediationListener {
public:
    std::vector<std::string> reports;
    void OnMediationInit(bool init) override { reports.push_back(init ? "init" : "init-failed"); }
    void OnMediationLoaded(AdType t) override {
        reports.push_back(std::string("loaded ") + Sdk::ToString(t));
    }
    // Joins message, type and zone, as in "error No ad loaded INTERSTITIAL EndLevel"; the expected
    // strings in the tests depend on this exact order and spacing.
    void OnError(const std::string& d, AdType t, const std::string& z) override {
        reports.push_back("error " + d + " " + Sdk::ToString(t) + " " + z);
    }
    void OnClick(AdType, const std::string&, const std::string& z) override {
        reports.push_back("click " + z);
    }
    void OnClose(AdType, const std::string&, const std::string& z) override {
        reports.push_back("close " + z);
    }
    void OnShow(AdType, const std::string&, const std::string& z) override { reports.push_back("show " + z); }
    void OnReward(AdType, const std::string&, const std::string& z) override {
        reports.push_back("reward " + z);
    }
};

class AdMediationTest : public ::testing::Test {
protected:
    AdMediationTest() {
        AdMediation::Reset();
        // The last case of the fill test forces "no fill", so the override is cleared here to let
        // the probability decide again.
        Sdk::SetAdFillOverride(std::nullopt);
        // The tests write through this pointer and the mediation reads the same object, so a
        // change made before Init governs that run.
        config = Engine::Resources::Load<Sdk::AdMediationConfig>(Sdk::AdMediationConfig::kResource);
        // With these values a format is loaded one second after it is asked for and is sure to
        // fill, which is why the tests wait 1.5 s at the start and 1.1 s for a reload.
        config->interstitial = {1.0f, 1.0f, 2.0f};
        config->rewardedVideo = {1.0f, 1.0f, 2.0f};
        config->banner = {1.0f, 1.0f, 2.0f};
        // The play times of 3 s and 5 s are also what the card's countdown texts are checked
        // against, so change them together.
        config->interstitialSeconds = 3.0f;
        config->rewardedVideoSeconds = 5.0f;
    }
    // Asks for all three formats and returns with nothing loaded and "init" still waiting for a
    // tick. Tests interested only in later reports let time pass and then clear the list.
    void InitAll() {
        AdMediation::Init("key", &listener,
                          {AdMediation::kInterstitialFormat, AdMediation::kRewardedVideoFormat,
                           AdMediation::kBannerFormat});
    }
    TestSupport::WorldFixture fx;
    // Borrowed from Resources; the fixture never deletes it.
    Sdk::AdMediationConfig* config = nullptr;
    Recorder listener;
};

TEST_F(AdMediationTest, FormatsLoadAfterTheirDelay) {
    AdMediation::Init("key", &listener, {AdMediation::kInterstitialFormat});
    EXPECT_TRUE(AdMediation::IsInitialized());
    EXPECT_FALSE(AdMediation::IsInterstitialReady());
    // 0.9 s is just short of the one second delay, and the further 0.2 s brings the total to 1.1
    // s, just past it.
    fx.Seconds(0.9f);
    EXPECT_FALSE(AdMediation::IsInterstitialReady());
    fx.Seconds(0.2f);
    EXPECT_TRUE(AdMediation::IsInterstitialReady());
    EXPECT_FALSE(AdMediation::IsRewardedVideoReady()); // not asked for
    // Comparing the whole list also proves that "init" comes before the load report and that
    // formats not asked for report nothing.
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"init", "loaded INTERSTITIAL"}));
}

TEST_F(AdMediationTest, DriverLivesOnItsOwnPersistentObject) {
    InitAll();
    EXPECT_NE(fx.world().FindObject(Sdk::SdkDriver::kObjectName), nullptr);
    // One frame is enough for the driver to deliver "init" without the test calling Tick, and far
    // too short for a load to finish.
    fx.Frames(1);
    EXPECT_EQ(listener.reports, std::vector<std::string>{"init"});
}

// Without an override the probability decides: 0 never fills and 1 does. A forced value wins over
// the probability both ways, so true fills at 0 and false stays empty at 1.
TEST_F(AdMediationTest, FillOverrideAndProbability) {
    struct Case {
        std::optional<bool> forced;
        float probability;
        bool ready;
    };
    for (const Case c : {Case{std::nullopt, 0.0f, false}, Case{std::nullopt, 1.0f, true},
                         Case{true, 0.0f, true}, Case{false, 1.0f, false}}) {
        // Each case starts from nothing, otherwise an ad loaded in an earlier case would still
        // count as ready.
        AdMediation::Reset();
        Sdk::SetAdFillOverride(c.forced);
        config->interstitial.fillProbability = c.probability;
        AdMediation::Init("key", &listener, {AdMediation::kInterstitialFormat});
        // Well past the one second delay, so an ad that is not ready by now was refused, not late.
        fx.Seconds(5.0f);
        EXPECT_EQ(AdMediation::IsInterstitialReady(), c.ready) << c.probability;
    }
}

TEST_F(AdMediationTest, SeedRepeatsTheFills) {
    // No delay and an even chance of a fill, so the number of frames until the first ad depends on
    // the random draws.
    config->interstitial = {0.0f, 0.5f, 0.1f};
    // Returns how many frames pass before an ad is ready. Seeding comes before Init so that no
    // draw of this run is made from an unseeded sequence.
    auto run = [&] {
        AdMediation::Reset();
        Sdk::SetRandomSeed(42);
        AdMediation::Init("key", &listener, {AdMediation::kInterstitialFormat});
        int frames = 0;
        // The limit on frames ends the loop even if no load ever fills.
        while (!AdMediation::IsInterstitialReady() && frames < 10000) {
            fx.Frames(1);
            ++frames;
        }
        return frames;
    };
    // Both runs use the same seed, so they must meet the first fill on the same frame.
    EXPECT_EQ(run(), run());
}

// Follows one ad through its life: loaded after 1 s, shown, closed by itself after 3 s of play,
// then loaded again about 1 s later without another call.
TEST_F(AdMediationTest, InterstitialShowsThenClosesAndReloads) {
    InitAll();
    fx.Seconds(1.5f);
    listener.reports.clear();
    AdMediation::ShowInterstitial("Winner");
    ASSERT_TRUE(AdMediation::CurrentAd().has_value());
    // Showing uses up the loaded ad at once, before any frame has run.
    EXPECT_FALSE(AdMediation::IsInterstitialReady());
    EXPECT_FALSE(AdMediation::IsRewardedVideoReady()); // one full-screen ad at a time
    fx.Frames(1);
    EXPECT_EQ(listener.reports, std::vector<std::string>{"show Winner"});
    // Together with the frame before it this passes the 3 s of play, so the ad ends by itself and
    // nobody has to close it.
    fx.Seconds(3.0f);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"show Winner", "close Winner"}));
    EXPECT_FALSE(AdMediation::CurrentAd().has_value());
    fx.Seconds(1.1f);
    EXPECT_TRUE(AdMediation::IsInterstitialReady());
}

// The first ad runs to its end and pays; the second is clicked and closed after one frame and does
// not. The reward report has to come before the close report.
TEST_F(AdMediationTest, RewardedVideoPaysOnlyWhenWatched) {
    InitAll();
    fx.Seconds(1.5f);
    listener.reports.clear();
    AdMediation::ShowRewardedVideo("RewardedCoins");
    fx.Seconds(5.1f);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"show RewardedCoins", "reward RewardedCoins",
                                                          "close RewardedCoins"}));
    // The first ad was used up, so the second show needs the one second reload to finish first.
    fx.Seconds(1.1f);
    listener.reports.clear();
    AdMediation::ShowRewardedVideo("RewardedCoins");
    fx.Frames(1);
    // A click reports but does not end the ad, so the close after it still finds an ad to close.
    // Both reports wait for the next frame and keep their order.
    AdMediation::ClickCurrentAd();
    AdMediation::CloseCurrentAd();
    fx.Frames(1);
    EXPECT_EQ(listener.reports,
              (std::vector<std::string>{"show RewardedCoins", "click RewardedCoins", "close RewardedCoins"}));
}

TEST_F(AdMediationTest, ShowWithNothingLoadedReportsAnError) {
    InitAll();
    // Delivers "init" so it can be cleared, while every format is still loading.
    fx.Frames(1);
    listener.reports.clear();
    // A show that fails neither throws nor returns a result; the listener's error report tells the
    // caller. Full-screen ads and banners use different messages.
    AdMediation::ShowInterstitial("EndLevel");
    AdMediation::ShowBanner("game_banner", Sdk::BannerSettings::SmartTop());
    fx.Frames(1);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"error No ad loaded INTERSTITIAL EndLevel",
                                                          "error No banner loaded BANNER game_banner"}));
}

TEST_F(AdMediationTest, BannersShowAndHide) {
    InitAll();
    fx.Seconds(1.5f);
    // The size is zero while no banner is visible, even though one is already loaded, so a layout
    // that leaves room for it gets none too early.
    EXPECT_EQ(AdMediation::CurrentBannerSize(), (Engine::Vector2{0, 0}));
    AdMediation::ShowBanner("game_banner", Sdk::BannerSettings::SmartTop());
    EXPECT_TRUE(AdMediation::IsBannerVisible());
    EXPECT_EQ(AdMediation::VisibleBannerSettings()->edge, Sdk::BannerSettings::Edge::Top);
    // No frame has run since the show call: visibility, edge and size are all up to date when it
    // returns.
    EXPECT_EQ(AdMediation::CurrentBannerSize(), (Engine::Vector2{config->bannerWidth, config->bannerHeight}));
    AdMediation::HideBanner();
    EXPECT_FALSE(AdMediation::IsBannerVisible());
    // Unlike a full-screen ad, a banner is not used up by being shown; after hiding it can be
    // shown again without a load.
    EXPECT_TRUE(AdMediation::IsBannerReady());
}

TEST_F(AdMediationTest, DestroyedListenerHearsNothing) {
    // Being a component as well as a listener ties the listener's life to its game object, the
    // case in which it can vanish while the mediation still runs.
    struct ObjectListener : Engine::Component, Recorder {};
    auto& object = fx.world().CreateObject("Listener");
    auto& component = object.AddComponent<ObjectListener>();
    AdMediation::Init("key", &component, {AdMediation::kInterstitialFormat});
    // No tick has run since Init, so "init" is still waiting when its listener is destroyed.
    fx.world().DestroyImmediate(&object);
    fx.Seconds(2.0f); // would crash on a dangling listener
    // Loading does not depend on a listener: the ad arrives although nobody is told.
    EXPECT_TRUE(AdMediation::IsInterstitialReady());
}

TEST_F(AdMediationTest, TestScreenAndUnknownFormats) {
    // An unknown format is only logged as a warning; the mediation carries on and can still open
    // its test screen.
    AdMediation::Init("key", &listener, {"VIDEO360"});
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning, "AdMediation: unknown ad format VIDEO360"));
    AdMediation::StartTestMode("key");
    EXPECT_TRUE(AdMediation::IsTestScreenOpen());
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Info, "AdMediation: test screen for application key key"));
}

// A listener that acts on the SDK from inside its report calls, as adapters do.
class ActingRecorder : public Recorder {
public:
    // The hooks are optional: an empty one leaves plain recording.
    std::function<void()> onInit;
    void OnMediationInit(bool init) override {
        // Recorded before the hook runs, so reports that the hook causes land behind this one in
        // the list.
        Recorder::OnMediationInit(init);
        if (onInit) onInit();
    }
    std::function<void()> onShow;
    void OnShow(AdType t, const std::string& p, const std::string& z) override {
        Recorder::OnShow(t, p, z);
        if (onShow) onShow();
    }
};

TEST_F(AdMediationTest, ReportsRaisedDuringADeliveryWaitForTheNextTick) {
    ActingRecorder acting;
    // The second show is refused with an error, so onShow is not called again and the hook cannot
    // recurse.
    acting.onShow = [] { AdMediation::ShowInterstitial("Pause"); }; // a second show while one plays
    AdMediation::Init("key", &acting, {AdMediation::kInterstitialFormat});
    fx.Seconds(1.5f);
    acting.reports.clear();
    AdMediation::ShowInterstitial("Winner");
    // Queued before the tick so that a report stands behind "show" in the same batch. The error
    // raised during "show" must not slip in ahead of it.
    AdMediation::ClickCurrentAd();
    // A tick of zero seconds delivers reports without moving the ad or a load forward.
    AdMediation::Tick(0);
    EXPECT_EQ(acting.reports, (std::vector<std::string>{"show Winner", "click Winner"}));
    AdMediation::Tick(0);
    EXPECT_EQ(acting.reports,
              (std::vector<std::string>{"show Winner", "click Winner",
                                        "error Another ad is already showing INTERSTITIAL Pause"}));
}

TEST_F(AdMediationTest, ATickFromInsideAListenerCallDeliversWhatWaitsAndTheBatchGoesOn) {
    config->interstitial.loadDelaySeconds = 0; // "init" and "loaded" arrive in one batch
    ActingRecorder acting;
    acting.onInit = [] {
        // Banners were not among the formats given to Init, so this queues an error for the nested
        // tick to deliver.
        AdMediation::ShowBanner("game_banner", Sdk::BannerSettings::SmartTop());
        // The nested tick delivers the new error at once, ahead of "loaded", which still belongs
        // to the outer batch. That batch then goes on, neither losing "loaded" nor delivering it
        // twice.
        AdMediation::Tick(0);
    };
    AdMediation::Init("key", &acting, {AdMediation::kInterstitialFormat});
    AdMediation::Tick(0);
    EXPECT_EQ(acting.reports, (std::vector<std::string>{"init", "error No banner loaded BANNER game_banner",
                                                        "loaded INTERSTITIAL"}));
    acting.reports.clear();
    AdMediation::ShowInterstitial("Winner");
    AdMediation::Tick(0); // the kept batch serves the next delivery
    EXPECT_EQ(acting.reports, std::vector<std::string>{"show Winner"});
}

TEST_F(AdMediationTest, AResetFromInsideAListenerCallDropsTheRestOfTheBatch) {
    config->interstitial.loadDelaySeconds = 0;
    ActingRecorder acting;
    // "loaded" sits behind "init" in the same batch when the reset happens, and must not reach the
    // listener afterwards.
    acting.onInit = [] { AdMediation::Reset(); };
    AdMediation::Init("key", &acting, {AdMediation::kInterstitialFormat});
    AdMediation::Tick(0);
    EXPECT_EQ(acting.reports, std::vector<std::string>{"init"});
    EXPECT_FALSE(AdMediation::IsInitialized());
    // Without this the second Init would be reset from inside its own "init" report too.
    acting.onInit = nullptr;
    AdMediation::Init("key", &acting, {AdMediation::kInterstitialFormat});
    AdMediation::Tick(0);
    // The list was not cleared: the first "init" is from the run that was reset, the other two
    // reports from the new one.
    EXPECT_EQ(acting.reports, (std::vector<std::string>{"init", "init", "loaded INTERSTITIAL"}));
}

// The stand-in's screens as a player meets them: canvases over a game screen whose one button
// fills the screen, pressed through the pointer router as the hosts press it.
class AdScreensTest : public AdMediationTest {
protected:
    AdScreensTest() {
        // A fixed size gives the tap points a meaning: (640, 360) is the centre and (10, 10) lies
        // near a corner.
        Engine::Screen::SetSize(1280, 720);
        auto& game = fx.world().CreateObject("Game");
        auto& rect = game.AddComponent<Engine::RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the button over the whole screen, so a
        // press that nothing above takes will count.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {};
        game.AddComponent<Engine::Canvas>();
        game.AddComponent<Engine::Image>();
        game.AddComponent<Engine::Button>().onClick.AddListener(
            Engine::ClickEvent::Listener([this] { ++gamePresses; }));
        InitAll();
        // 1.5 s is past every load delay, so each screen test starts with all formats ready and an
        // empty list of reports.
        fx.Seconds(1.5f);
        listener.reports.clear();
    }
    // Presses and releases at one point, then runs one frame. That frame both routes the press and
    // delivers the report it causes, so callers compare right after a tap.
    void Tap(Engine::Vector2 at) {
        fx.world().QueuePointerEvent({Engine::PointerEvent::Kind::Down, 0, at});
        fx.world().QueuePointerEvent({Engine::PointerEvent::Kind::Up, 0, at});
        fx.Frames(1);
    }
    // Null when no object has this path, which the tests use to prove that a canvas is gone.
    // Centre and TextOf do not check for null, so call them only for parts that exist.
    Engine::GameObject* Part(const std::string& path) { return fx.world().FindObject(path); }
    Engine::Vector2 Centre(const std::string& path) {
        return Part(path)->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    }
    std::string TextOf(const std::string& path) { return Part(path)->GetComponent<Engine::Text>()->text; }
    int gamePresses = 0;
};

// Paths from the canvas object down, in the form FindObject takes; the close control is a child of
// the card.
const std::string kCard = std::string(Sdk::AdCard::kObjectName) + "/" + Sdk::AdCard::kAdvertName;
const std::string kClose = kCard + "/" + Sdk::AdCard::kCloseName;

TEST_F(AdScreensTest, TheCardTakesEveryPressItsCloseControlComesLateAndTheCardGoesWithTheAd) {
    AdMediation::ShowRewardedVideo("RewardedCoins");
    fx.Frames(1);
    ASSERT_TRUE(Sdk::AdCard::IsShown());
    ASSERT_NE(Part(kClose), nullptr);
    EXPECT_FALSE(Part(kClose)->ActiveSelf()) << "no close control at the start";
    // Taken while the control is still hidden, so the same point can be tapped twice: first it
    // hits the card, later the control.
    const Engine::Vector2 close = Centre(kClose);
    Tap(close);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"show RewardedCoins", "click RewardedCoins"}))
        << "where the control will be is still the card: a click on the ad";
    Tap({10, 10});
    EXPECT_EQ(listener.reports.size(), 2u) << "the cover beside the card clicks nothing";
    EXPECT_EQ(gamePresses, 0) << "nothing of the game can be pressed while the ad plays";

    // This wait must end before the 5 s video does, or the ad would finish by itself and pay its
    // reward.
    fx.Seconds(Sdk::AdCard::kCloseAfterSeconds);
    EXPECT_TRUE(Part(kClose)->ActiveSelf());
    Tap(close);
    EXPECT_EQ(listener.reports,
              (std::vector<std::string>{"show RewardedCoins", "click RewardedCoins", "close RewardedCoins"}))
        << "closed early: no reward";
    EXPECT_FALSE(Sdk::AdCard::IsShown());
    EXPECT_EQ(Part(Sdk::AdCard::kObjectName), nullptr) << "the card's canvas outlived the ad";
    // The same spot was covered by the ad before. The count goes from 0 to 1 only now, which also
    // shows that the button worked all along.
    Tap({640, 360});
    EXPECT_EQ(gamePresses, 1) << "without an ad, presses reach the game";
}

TEST_F(AdScreensTest, TheCardNamesTheAdAndCountsDownToItsEnd) {
    // One row for each full-screen kind: how to show it, the texts expected at the start and one
    // second later, and the reports of a full run.
    struct Case {
        std::function<void()> show;
        const char *heading, *zone, *start, *later, *hint;
        float rest; // seconds from the second second to the end, shorter than the reload
        std::vector<std::string> reports;
    };
    for (const Case& c : {
             Case{[] { AdMediation::ShowInterstitial("WinZone"); },
                  "ADVERTISEMENT",
                  "zone: WinZone",
                  "Ends in 3 s",
                  "Ends in 2 s",
                  "",
                  2.0f,
                  {"show WinZone", "close WinZone"}},
             Case{[] { AdMediation::ShowRewardedVideo("RewardedCoins"); },
                  "REWARDED VIDEO",
                  "zone: RewardedCoins",
                  "Reward in 5 s",
                  "Reward in 4 s",
                  "Watch to the end to get the reward",
                  4.0f,
                  {"show RewardedCoins", "reward RewardedCoins", "close RewardedCoins"}},
         }) {
        listener.reports.clear();
        c.show();
        fx.Frames(1);
        // Stops the test here if there is no card, because the lookups below dereference the
        // card's parts. Both kinds of card must have all of these parts.
        ASSERT_TRUE(Sdk::AdCard::IsShown()) << c.heading;
        EXPECT_EQ(TextOf(kCard + "/Heading"), c.heading);
        EXPECT_EQ(TextOf(kCard + "/Zone"), c.zone);
        EXPECT_EQ(TextOf(kCard + "/Countdown"), c.start);
        EXPECT_EQ(TextOf(kCard + "/Hint"), c.hint);
        // Points into the card, so it may be read only while the ad is still playing.
        const auto* progress = Part(kCard + "/Progress")->GetComponent<Engine::Image>();
        const float before = progress->fillAmount;
        fx.Seconds(1.0f);
        EXPECT_EQ(TextOf(kCard + "/Countdown"), c.later);
        EXPECT_GT(progress->fillAmount, before) << "the progress bar grows";
        // The card itself is the topmost target at its centre, so the texts and the bar drawn on
        // it do not catch presses.
        EXPECT_EQ(Engine::PointerRouter::TopmostAt(fx.world(), {640, 360}), Part(kCard)) << c.heading;
        // With the frame and the second before, this just passes the play time: 1 + 2 for the 3 s
        // ad, 1 + 4 for the 5 s video.
        fx.Seconds(c.rest);
        EXPECT_FALSE(Sdk::AdCard::IsShown()) << c.heading;
        EXPECT_EQ(listener.reports, c.reports);
        fx.Seconds(1.5f); // loaded again
    }
}

TEST_F(AdScreensTest, TheBannerLiesAlongItsEdgeAndLetsPressesThrough) {
    const std::string strip = std::string(Sdk::AdBanner::kObjectName) + "/Strip";
    AdMediation::ShowBanner("game_banner", Sdk::BannerSettings::SmartTop());
    ASSERT_TRUE(Sdk::AdBanner::IsShown());
    Engine::Rect r = Part(strip)->GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_EQ(r.width, 1280) << "a smart banner takes the screen's width";
    // Screen y grows upwards, so a strip at the top edge ends at 720 and one at the bottom edge
    // starts at 0.
    EXPECT_EQ(r.y + r.height, 720);
    EXPECT_EQ(r.height, config->bannerHeight);
    EXPECT_EQ(TextOf(strip + "/Text"), "AD  game_banner");
    // The strip lies over the game's button, so this press counts only if the banner lets it
    // through.
    Tap(r.Center());
    EXPECT_EQ(gamePresses, 1) << "the banner took a press meant for the game";

    // Showing again while a banner is visible moves it, with no hide in between. False turns off
    // the full width, so the configured width is used and centred: a width of 320 would start at
    // (1280 - 320) / 2 = 480.
    AdMediation::ShowBanner("game_banner", {Sdk::BannerSettings::Edge::Bottom, false});
    r = Part(strip)->GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, config->bannerWidth);
    EXPECT_EQ(r.x, (1280 - config->bannerWidth) / 2);
    AdMediation::HideBanner();
    EXPECT_FALSE(Sdk::AdBanner::IsShown());
    // The banner counts as hidden at once, but its canvas object is looked for only after a frame.
    fx.Frames(1);
    EXPECT_EQ(Part(Sdk::AdBanner::kObjectName), nullptr);
}

// Values out of range are pulled to the nearest limit instead of failing the load: a delay of -4
// becomes 0, a probability of 7 becomes 1 and a play time of -1 becomes 0.
TEST(AdMediationConfig, DamagedValuesAreClamped) {
    auto config = Sdk::AdMediationConfig::FromJson(
        nlohmann::json::parse(
            R"({"interstitial": {"loadDelaySeconds": -4, "fillProbability": 7}, "rewardedVideoSeconds": -1})"),
        "x");
    EXPECT_EQ(config->interstitial.loadDelaySeconds, 0.0f);
    EXPECT_EQ(config->interstitial.fillProbability, 1.0f);
    EXPECT_EQ(config->rewardedVideoSeconds, 0.0f);
}

// The built-in settings stand in for a missing file: said when the Sdk folder is there without
// it, left to the start's content check when the whole folder is missing.
TEST(AdMediationConfig, AMissingFileIsSaidUnlessItsFolderIsMissing) {
    for (const bool folder : {true, false}) {
        TestSupport::TempDir content;
        if (folder) std::filesystem::create_directories(content.File("Sdk"));
        Engine::Resources::SetContentRoot(content.Path());
        // The capture has to exist before the first Current call, since that is when the missing
        // files are noticed.
        Engine::ScopedLogCapture log;
        EXPECT_EQ(Sdk::AdMediationConfig::Current().provider, Sdk::AdMediationConfig{}.provider);
        EXPECT_EQ(Sdk::CrossPromoConfig::Current().bundle, Sdk::CrossPromoConfig{}.bundle);
        // Stays empty when the folder is missing too, so in that pass any warning at all fails the
        // test.
        std::vector<std::string> said;
        if (folder)
            said = {"Resource Sdk/AdMediation is missing: " + content.File("Sdk/AdMediation.json"),
                    "Resource Sdk/CrossPromo is missing: " + content.File("Sdk/CrossPromo.json")};
        EXPECT_EQ(log->Texts(Engine::LogLevel::Warning), said) << folder;
        // Drops what this pass loaded, so that the next one looks for the files again under its
        // own content root.
        Engine::Resources::Unload();
    }
}

} // namespace
