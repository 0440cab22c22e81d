/*
 * Checks when RateManager asks the player for a rating, what its dialog's buttons do and what is
 * kept between launches. Play time adds up over launches and is stored in seconds, while the
 * triggers are in minutes. A test puts stored values into SaveVault, calls Start so that the
 * manager reads them, passes game time with PlayFor and then offers a moment through the static
 * TryToShowRate. Results are read from the manager, the vault, the log and the messages the
 * fixture collects. The dialog is a small template with two buttons, registered by the fixture.
 */
#include "framework/services/RateManager.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageSubscription.h"
#include "framework/core/SaveVault.h"
#include "framework/services/RateSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

using Orsel::RateManager;
using Orsel::SaveVault;

namespace {

constexpr const char* kDialog = "RateDialog"; // the name the shipped rate settings use

class RateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveVault::ResetForTests();
        Engine::World::RegisterTemplate(
            kDialog, [](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
                auto& root = world.CreateObject("RateDialog", parent);
                auto& rate = world.CreateObject("Rate", &root);
                // The tag marks the button that rates. "Later" has none and only closes the
                // dialog.
                rate.tag = RateManager::RateButtonTag;
                rate.AddComponent<Engine::Button>();
                world.CreateObject("Later", &root).AddComponent<Engine::Button>();
                return root;
            });
        settings.LoadRateManager = true;
        settings.rateSettings.path = "Settings/RateSettings"; // the shipped 90 / 20 minutes
        // One observer serves both subscriptions, so the collected identifiers stay in the order
        // in which the messages were posted.
        const Orsel::MessageObserver observer([this](Orsel::Message& m) { posted.push_back(m.ID); });
        rateSubscription.Subscribe(RateManager::TrackRateMessageID, observer);
        popupSubscription.Subscribe(RateManager::TrackShowRatePopupMessageID, observer);
    }

    // A bootstrap-like root with the dispatcher and the manager; started at once.
    RateManager& Start() {
        // Dispatcher and manager hang under one root, so destroying the manager's parent removes
        // both and a test can start again.
        auto& root = fx.world().CreateObject("Bootstrap");
        root.AddComponent<Orsel::Dispatcher>();
        auto& manager = fx.world().CreateObject("RateManager", &root).AddComponent<RateManager>();
        manager.settings = &settings;
        fx.world().Step(0); // start steps, without letting play time pass

        return manager;
    }
    // Lets this much game time of the current launch pass.
    void PlayFor(double seconds) {
        // Advances in half-second steps, so 59.5 seconds take 119 steps. The small tolerance keeps
        // a rounding error in the summed time from adding one step too many.
        const double until = fx.world().gameTime() + seconds;
        while (fx.world().gameTime() + 1e-9 < until)
            fx.world().Step(0.5f);
    }

    TestSupport::WorldFixture fx;
    Orsel::OrselSettings settings;
    std::vector<std::string> posted;
    // Declared after the list their observer writes to, so both are destroyed before it.
    Orsel::MessageSubscription rateSubscription;
    Orsel::MessageSubscription popupSubscription;
};

struct TriggerCase {
    float storedMinutes;  // play time of earlier launches
    double playedSeconds; // play time of this launch before the offered moment
    bool shown;
    // Total play time in minutes at which the next prompt is due; it stays at 90 when nothing is
    // shown.
    int nextInterval;
};
class RateTrigger : public RateManagerTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RateTrigger, PromptsOnceThePlayTimeReachesTheNextTrigger) {
    const auto c = GetParam();
    // The cases are in minutes but the vault holds seconds.
    SaveVault::SetFloat(RateManager::GameTimeKey, c.storedMinutes * 60);
    auto& manager = Start();
    ASSERT_EQ(manager.nextInterval(), 90);
    // Takes off the game time that has already run, so that this launch totals exactly the seconds
    // of the case.
    PlayFor(c.playedSeconds - fx.world().gameTime());
    EXPECT_EQ(RateManager::TryToShowRate(nullptr), c.shown);
    EXPECT_EQ(manager.nextInterval(), c.nextInterval);
    // The offered moment itself stores the trigger and the play time, whether or not the dialog
    // appears.
    EXPECT_EQ(SaveVault::GetInt(RateManager::NextIntervalKey), c.nextInterval);
    EXPECT_NEAR(SaveVault::GetFloat(RateManager::GameTimeKey), c.storedMinutes * 60 + c.playedSeconds, 0.01);
    EXPECT_EQ(manager.dialog() != nullptr, c.shown);
    EXPECT_EQ(posted.size(), c.shown ? 1u : 0u);
}

// The first trigger is at 90 minutes and the next one lies 20 minutes after the prompt, rounded up
// to a whole minute. 89 minutes and 59.5 seconds is still too early; 60 seconds reaches 90 and
// gives 110. A prompt at 90.5 minutes gives 111, and one at 130 minutes and 10 seconds gives 151.
INSTANTIATE_TEST_SUITE_P(RateManager, RateTrigger,
                         ::testing::Values(TriggerCase{0, 30, false, 90}, TriggerCase{89, 59.5, false, 90},
                                           TriggerCase{89, 60, true, 110}, TriggerCase{90, 30, true, 111},
                                           TriggerCase{130, 10, true, 151}),
                         [](const ::testing::TestParamInfo<TriggerCase>& info) {
                             // Test names may not contain a decimal point, so the total seconds
                             // are cut to a whole number: 89 minutes and 59.5 seconds becomes
                             // After5399Seconds1. The index keeps names distinct if two totals are
                             // equal.
                             return "After" +
                                    std::to_string(static_cast<int>(info.param.storedMinutes * 60 +
                                                                    info.param.playedSeconds * 1)) +
                                    "Seconds" + std::to_string(info.index);
                         });

TEST_F(RateManagerTest, ClosingWithoutRatingPromptsAgainAfterTheInterval) {
    SaveVault::SetFloat(RateManager::GameTimeKey, 90 * 60);
    auto& manager = Start();
    std::vector<bool> answers;
    ASSERT_TRUE(RateManager::TryToShowRate([&](bool rated) { answers.push_back(rated); }));
    manager.dialog()->Find("Later")->GetComponent<Engine::Button>()->Press();
    // The dialog is looked up only after a frame, which gives its removal time to complete.
    fx.Frames(1);
    EXPECT_EQ(manager.dialog(), nullptr);
    EXPECT_EQ(fx.world().FindObject("RateDialog"), nullptr);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The prompt at 90 minutes moved the trigger to 110. Nineteen more minutes stay just below it,
    // and the next 60 seconds reach it.
    PlayFor(19 * 60);
    EXPECT_FALSE(RateManager::TryToShowRate(nullptr));
    PlayFor(60);
    EXPECT_TRUE(RateManager::TryToShowRate(nullptr));
}

TEST_F(RateManagerTest, TheRateButtonRatesOpensTheStoreAndClosesWithFalse) {
    SaveVault::SetFloat(RateManager::GameTimeKey, 95 * 60);
    auto& manager = Start();
    std::vector<bool> answers;
    ASSERT_TRUE(RateManager::TryToShowRate([&](bool rated) { answers.push_back(rated); }));
    manager.dialog()->Find("Rate")->GetComponent<Engine::Button>()->Press();
    // The callback of a dialog hears false even when the player pressed the rating button. Whether
    // the game was rated has to be read from the stored key instead.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(posted, (std::vector<std::string>{RateManager::TrackShowRatePopupMessageID,
                                                RateManager::TrackRateMessageID}));
    EXPECT_EQ(SaveVault::GetInt(RateManager::RatedKey), 1);
    EXPECT_TRUE(fx.log->Contains(
        Engine::LogLevel::Info,
        "Application.OpenURL: https://play.google.com/store/apps/details?id=com.orsel.strike"));
    // Rated: never again in a release build.
    PlayFor(3600);
    // The total is about 155 minutes, well past the trigger at 115, so only the stored rating can
    // be what refuses the prompt.
    EXPECT_FALSE(RateManager::TryToShowRate(nullptr));
}

TEST_F(RateManagerTest, ButtonRateActionRatesWithoutADialog) {
    Start();
    std::vector<bool> answers;
    // Unlike the dialog's button, this direct path answers true. It posts the rating message
    // alone, because no popup was shown.
    RateManager::ButtonRateAction([&](bool rated) { answers.push_back(rated); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(posted, std::vector<std::string>{RateManager::TrackRateMessageID});
    EXPECT_EQ(fx.world().FindObject("RateDialog"), nullptr);
    EXPECT_EQ(SaveVault::GetInt(RateManager::RatedKey), 1);
}

struct StoreCase {
    const char* platform;
    bool amazon;
    const char* url;
};
class RateStore : public RateManagerTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    // The platform is set for the whole process, so it goes back to the value the other tests run
    // with.
    void TearDown() override { Engine::Application::SetPlatform("Linux"); }
};

TEST_P(RateStore, TheRateActionOpensTheStorePageOfTheBuild) {
    Engine::Application::SetPlatform(GetParam().platform);
    Start();
    // Changed after the start, so the manager has to look at the flag when the action runs rather
    // than remember it from startup.
    settings.rateSettings.Get()->isAmazonStore = GetParam().amazon;
    RateManager::ButtonRateAction(nullptr);
    EXPECT_TRUE(
        fx.log->Contains(Engine::LogLevel::Info, std::string("Application.OpenURL: ") + GetParam().url));
}

constexpr const char* kGooglePlay = "https://play.google.com/store/apps/details?id=com.orsel.strike";
constexpr const char* kAmazon = "https://www.amazon.com/gp/mas/dl/android?p=com.orsel.strike";
constexpr const char* kAppStore = "https://apps.apple.com/app/id1450000000";

// On iOS the iOS page replaces either Android store.
INSTANTIATE_TEST_SUITE_P(
    RateManager, RateStore,
    ::testing::Values(StoreCase{"Linux", false, kGooglePlay}, StoreCase{"Android", false, kGooglePlay},
                      StoreCase{"Android", true, kAmazon}, StoreCase{"iOS", false, kAppStore},
                      StoreCase{"iOS", true, kAppStore}),
    [](const ::testing::TestParamInfo<StoreCase>& info) {
        // The store flag is part of the name because Android and iOS each appear twice.
        return std::string(info.param.platform) + (info.param.amazon ? "Amazon" : "Store");
    });

TEST_F(RateManagerTest, DevelopmentBuildUsesItsOwnTriggerAndIgnoresRating) {
    Engine::Application::SetDebugBuild(true);
    SaveVault::SetInt(RateManager::RatedKey, 1);
    // A stored trigger of 500 minutes and a stored rating would both block the prompt in a release
    // build. Here the trigger comes from the debug setting of 5 minutes, and neither stored value
    // counts.
    SaveVault::SetInt(RateManager::NextIntervalKey, 500);
    auto& manager = Start();
    EXPECT_EQ(manager.nextInterval(), 5);
    // Four minutes are below the trigger of 5; one more minute reaches it.
    PlayFor(4 * 60);
    EXPECT_FALSE(RateManager::TryToShowRate(nullptr));
    PlayFor(60);
    EXPECT_TRUE(RateManager::TryToShowRate(nullptr));
    // The fixture does not restore this flag, so the test has to.
    Engine::Application::SetDebugBuild(false);
}

TEST_F(RateManagerTest, WithoutAManagerNothingHappens) {
    bool called = false;
    EXPECT_FALSE(RateManager::TryToShowRate([&](bool) { called = true; }));
    RateManager::ButtonRateAction([&](bool) { called = true; });
    // Without a manager the callback is not called at all, not even with false, so a caller must
    // not wait for an answer.
    EXPECT_FALSE(called);
    EXPECT_TRUE(posted.empty());
}

TEST_F(RateManagerTest, SwitchedOffNeverPromptsAndKeepsTheStoredPlayTime) {
    settings.LoadRateManager = false;
    // 200 minutes is far past the first trigger, so the refusal below can only come from the
    // switch.
    SaveVault::SetFloat(RateManager::GameTimeKey, 200 * 60);
    auto& manager = Start();
    PlayFor(60);
    EXPECT_FALSE(RateManager::TryToShowRate(nullptr));
    manager.SetEnabled(false);
    // Had the minute of play been saved on disabling, the value would be 201 minutes. The missing
    // key shows that no trigger was written either.
    EXPECT_FLOAT_EQ(SaveVault::GetFloat(RateManager::GameTimeKey), 200 * 60);
    EXPECT_FALSE(SaveVault::HasKey(RateManager::NextIntervalKey));
}

TEST_F(RateManagerTest, QuitSavesThePlayTimeOfThisLaunchToTheFile) {
    SaveVault::SetFloat(RateManager::GameTimeKey, 50 * 60);
    Start();
    PlayFor(40 * 60);
    fx.world().SendQuit();
    // The next launch reads the file afresh.
    SaveVault::ResetForTests();
    // 50 stored minutes and 40 played ones make 90. The one-second tolerance allows for rounding
    // over thousands of small steps.
    EXPECT_NEAR(SaveVault::GetFloat(RateManager::GameTimeKey), 90 * 60, 1.0);
    // Reaching 90 minutes does not move the trigger by itself; that takes a prompt, and none was
    // offered here.
    EXPECT_EQ(SaveVault::GetInt(RateManager::NextIntervalKey), 90);
}

TEST_F(RateManagerTest, PauseAndResumeWriteTheFile) {
    Start();
    SaveVault::SetInt("Cash", 77);
    fx.world().SendPause(true);
    // Drops the values held in memory, so the 77 read next must have been written to the file by
    // the pause.
    SaveVault::ResetForTests();
    EXPECT_EQ(SaveVault::GetInt("Cash"), 77);
}

TEST_F(RateManagerTest, ASecondManagerRemovesItsOwnObjectAtOnce) {
    auto& first = Start();
    auto& other = fx.world().CreateObject("Other");
    // The weak reference turns false once the object is destroyed. It is checked without running a
    // frame, so removal has to happen while the component is being added; the plain reference must
    // not be used afterwards.
    const Engine::Ref<Engine::GameObject> ref(&other);
    other.AddComponent<RateManager>();
    EXPECT_FALSE(ref);
    EXPECT_EQ(RateManager::Instance(), &first);
}

TEST_F(RateManagerTest, AMissingDialogTemplateIsLoggedAndNotReported) {
    auto& manager = Start();
    Orsel::OrselSettings noDialog;
    noDialog.LoadRateManager = true; // the default rate settings name no dialog
    // Swapped after the start, so the dialog's name is taken from the settings at the moment of
    // the prompt. The play time that follows makes the prompt due, leaving the missing template as
    // the only reason for false.
    manager.settings = &noDialog;
    PlayFor(90 * 60);
    EXPECT_FALSE(RateManager::TryToShowRate(nullptr));
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning, std::string(RateManager::DialogFailedLog)));
    EXPECT_TRUE(posted.empty());
}

} // namespace

namespace {

TEST_F(RateManagerTest, AStoredPlayTimeThatIsNoUsableNumberCountsAsMissing) {
    // Covers a huge finite number, infinity, NaN and a negative value. NaN needs care in any range
    // check, because each ordered comparison with it is false.
    for (const float stored :
         {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -5.0f}) {
        SaveVault::ResetForTests();
        SaveVault::SetFloat(RateManager::GameTimeKey, stored);
        // Cleared on each pass so that the count below belongs to this value alone.
        fx.log->Clear();
        auto& manager = Start();
        EXPECT_EQ(manager.gameTime(), 0.0f) << stored;
        EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning).size(), 1u) << stored;
        EXPECT_FALSE(RateManager::TryToShowRate(nullptr)) << stored;
        EXPECT_EQ(manager.nextInterval(), 90) << stored;
        // Removes the whole root, dispatcher included. A manager left over would make the one
        // started in the next pass remove itself.
        fx.world().DestroyImmediate(manager.gameObject().Parent());
    }
}

TEST_F(RateManagerTest, TheLongestUsablePlayTimeStillMovesTheTriggerForward) {
    SaveVault::SetFloat(RateManager::GameTimeKey, RateManager::MaxPlaySeconds);
    auto& manager = Start();
    ASSERT_TRUE(RateManager::TryToShowRate(nullptr));
    // Guards the sum of a very long play time and the interval: an overflow would put the trigger
    // at or below its old value.
    EXPECT_GT(manager.nextInterval(), 90);
    EXPECT_EQ(SaveVault::GetInt(RateManager::NextIntervalKey), manager.nextInterval());
    // Closing the dialog leaves the prompt waiting, not due at once again.
    manager.dialog()->GetComponentInChildren<Engine::Button>()->Press();
    // Completes the closing without adding play time, so the refusal that follows comes from the
    // moved trigger.
    fx.world().Step(0);
    EXPECT_FALSE(RateManager::TryToShowRate(nullptr));
}

TEST_F(RateManagerTest, OneDialogAtATimeAndEachShownCanBeClosed) {
    SaveVault::SetFloat(RateManager::GameTimeKey, 95 * 60);
    auto& manager = Start();
    ASSERT_TRUE(RateManager::TryToShowRate(nullptr));
    Engine::GameObject* first = manager.dialog();
    ASSERT_NE(first, nullptr);
    // Still due by play time, but the open dialog is the one the player has to answer.
    PlayFor(25 * 60);
    // The prompt at 95 minutes set the trigger to 115, and the total is now 120. The refusal
    // therefore comes from the open dialog, which stays the same object and is announced only
    // once.
    EXPECT_FALSE(RateManager::TryToShowRate(nullptr));
    EXPECT_EQ(manager.dialog(), first);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), RateManager::TrackShowRatePopupMessageID), 1);
    std::vector<Engine::Button*> buttons;
    first->GetComponentsInChildren<Engine::Button>(buttons);
    ASSERT_FALSE(buttons.empty());
    buttons.back()->Press();
    fx.world().Step(0);
    EXPECT_EQ(manager.dialog(), nullptr);
    EXPECT_EQ(fx.world().FindObject("RateDialog"), nullptr);
}

TEST(RateSettings, NegativeMinutesKeepTheirDefaults) {
    Engine::ScopedLogCapture log;
    const auto read = Orsel::RateSettings::FromJson(
        nlohmann::json::parse(
            R"({"firstTriggerInMinutes": -90, "intervalMinutes": -5, "debugTriggerInMinutes": -1})"),
        "R");
    // Compared with a default object instead of fixed numbers, so the test still holds if a
    // default changes. Each rejected value logs its own warning.
    const Orsel::RateSettings defaults;
    EXPECT_EQ(read->firstTriggerInMinutes, defaults.firstTriggerInMinutes);
    EXPECT_EQ(read->intervalMinutes, defaults.intervalMinutes);
    EXPECT_EQ(read->debugTriggerInMinutes, defaults.debugTriggerInMinutes);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 3u);
}

} // namespace
