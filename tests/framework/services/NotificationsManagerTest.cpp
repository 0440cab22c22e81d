/*
 * Exercises the reminders that NotificationsManager hands to the LocalNotifications package at
 * launch and when one is rescheduled by name. A test first adjusts the settings or the build kind,
 * then calls Launch, and finally reads the package's schedule back. The package takes its time
 * from a member of the fixture, so delays compare exactly and a test lets time pass by adding to
 * that member. The package and the debug flag are shared by the whole process, which is why the
 * fixture resets both before and after a test. The last test covers the JSON reader of the
 * settings alone.
 */
#include "framework/services/NotificationsManager.h"

#include "engine/core/Application.h"
#include "framework/core/OrselSettings.h"
#include "framework/services/NotificationsSettings.h"
#include "sdk/notifications/LocalNotifications.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Orsel::Notification;
using Orsel::NotificationsManager;
using Sdk::LocalNotifications;
using namespace std::chrono_literals;

namespace {

// One entry the schedule should hold. The delay is measured from the fixture's current time, so it
// shrinks if a test moves the clock after scheduling.
struct Expected {
    int id;
    std::chrono::seconds delay;
    std::string title;
    std::string text;
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::SetDebugBuild(false);
        LocalNotifications::Reset();
        // The lambda reads the member on each call, so a test that adds to it moves the package's
        // time without installing a new clock.
        LocalNotifications::SetClock([this] { return now; });
        settings.LoadNotificationsModule = true;
        settings.notificationsSettings.path = "Settings/NotificationsSettings";
    }
    void TearDown() override {
        Engine::Application::SetDebugBuild(false);
        LocalNotifications::Reset();
    }
    // Gives the loaded list itself, not a copy. Changes have to be made before Launch to affect
    // what it schedules.
    std::vector<Notification>& Reminders() {
        return settings.notificationsSettings.Get()->ReminderNotifications;
    }
    // The settings arrive after the component is added but before the first frame, so the manager
    // can only use them from that frame on. Switches and reminders must be in place before this
    // call.
    NotificationsManager& Launch() {
        auto& manager = fx.world().CreateObject("Notifications").AddComponent<NotificationsManager>();
        manager.settings = &settings;
        fx.Frames(1);
        return manager;
    }
    void ExpectScheduled(const std::vector<Expected>& expected) {
        const auto scheduled = LocalNotifications::Manager().Scheduled();
        // A wrong count ends this helper early, which keeps the indexing below in range. It does
        // not end the calling test.
        ASSERT_EQ(scheduled.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(scheduled[i].id, expected[i].id) << i;
            EXPECT_EQ(scheduled[i].due - now, expected[i].delay) << i;
            EXPECT_EQ(scheduled[i].title, expected[i].title) << i;
            EXPECT_EQ(scheduled[i].text, expected[i].text) << i;
        }
    }

    TestSupport::WorldFixture fx;
    Orsel::OrselSettings settings;
    // Fixed at 09:00 UTC on 24 December 2026, so no real time enters the comparisons.
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + 9h;
};

} // namespace

TEST_F(NotificationsTest, TheDefaultSetIsScheduledInHoursInAReleaseBuild) {
    Launch();
    // The delays are 24, 72 and 168 hours at 3600 seconds each; identifiers count from 1 in list
    // order.
    ExpectScheduled({{1, 86400s, "We miss you!", "Come play with us!"},
                     {2, 259200s, "We miss you!", "Come play with us!"},
                     {3, 604800s, "We really miss you!", "Come play with us!"}});
}

TEST_F(NotificationsTest, ADevelopmentBuildCountsFiveSecondsAnHour) {
    Engine::Application::SetDebugBuild(true);
    Launch();
    // Same hours at 5 seconds each: 24 * 5 = 120, 72 * 5 = 360 and 168 * 5 = 840.
    ExpectScheduled({{1, 120s, "We miss you!", "Come play with us!"},
                     {2, 360s, "We miss you!", "Come play with us!"},
                     {3, 840s, "We really miss you!", "Come play with us!"}});
}

TEST_F(NotificationsTest, AnEmptyTitleBecomesTheProductNameAndZeroHoursNoDelay) {
    Reminders() = {Notification("now", "", "Back!", 0), Notification("later", "", "Later", 1)};
    std::vector<Sdk::ScheduledNotification> delivered;
    // Collects what the package delivers, since a delivered entry is no longer in the schedule and
    // could not be checked there.
    LocalNotifications::SetDeliverer([&](const Sdk::ScheduledNotification& n) { delivered.push_back(n); });
    Launch();
    fx.Frames(1);
    // Due at once, so delivered in the first frames of the game.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].id, 1);
    EXPECT_EQ(delivered[0].due, now);
    EXPECT_EQ(delivered[0].title, Engine::Application::productName());
    EXPECT_FALSE(Engine::Application::productName().empty());
    // Only the second reminder is left, and it keeps identifier 2 although the first is gone: the
    // number comes from the place in the list.
    ExpectScheduled({{2, 3600s, Engine::Application::productName(), "Later"}});
}

TEST_F(NotificationsTest, ASecondLaunchReplacesTheRemindersCountedFromItsStart) {
    Engine::Application::SetDebugBuild(true);
    Launch();
    // The first manager has to go before the second Launch, because the manager is reached through
    // a single static instance.
    fx.world().DestroyImmediate(&NotificationsManager::Instance()->gameObject());
    now += 30min;
    LocalNotifications::Reset(); // a new process: only the file remains
    // Installed again after the reset so that the second launch also counts from the test's time.
    LocalNotifications::SetClock([this] { return now; });
    Launch();
    // The full delays return although 30 minutes have passed, so they run from the second launch.
    // Three entries, not six, show that the new ones took the place of the old.
    ExpectScheduled({{1, 120s, "We miss you!", "Come play with us!"},
                     {2, 360s, "We miss you!", "Come play with us!"},
                     {3, 840s, "We really miss you!", "Come play with us!"}});
}

TEST_F(NotificationsTest, RescheduleRestartsOnlyTheNamedReminder) {
    Launch();
    now += 1h;
    // Names the second default reminder, the one with identifier 2. The other two must show the
    // hour that has passed, the first for example 86400 - 3600 = 82800 seconds.
    NotificationsManager::RescheduleNotification("3days");
    const auto scheduled = LocalNotifications::Manager().Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].id, 1);
    EXPECT_EQ(scheduled[0].due - now, 86400s - 1h); // untouched
    EXPECT_EQ(scheduled[1].id, 2);
    EXPECT_EQ(scheduled[1].due - now, 259200s); // from now
    EXPECT_EQ(scheduled[2].id, 3);
    EXPECT_EQ(scheduled[2].due - now, 604800s - 1h);

    const auto before = LocalNotifications::Manager().Scheduled();
    // Without this step a wrongly accepted name would give the same due time again and go
    // unnoticed.
    now += 1h;
    // An unknown name, one in the wrong case and an empty one all leave the schedule as it was, so
    // names have to match exactly.
    for (const char* name : {"unknown", "3DAYS", ""})
        NotificationsManager::RescheduleNotification(name);
    const auto after = LocalNotifications::Manager().Scheduled();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].due, before[i].due);
}

TEST_F(NotificationsTest, WithoutAManagerRescheduleDoesNothing) {
    NotificationsManager::RescheduleNotification("1days");
    EXPECT_TRUE(LocalNotifications::Manager().Scheduled().empty());
}

TEST_F(NotificationsTest, SwitchedOffItCancelsEarlierRemindersAndSchedulesNone) {
    auto& package = LocalNotifications::Manager();
    package.ScheduleNotification(10, "old", "x", 2);
    // The switch stops new reminders but not the cancelling: the entry with identifier 2 from
    // before must disappear at launch.
    settings.LoadNotificationsModule = false;
    Launch();
    EXPECT_TRUE(package.Scheduled().empty());
    NotificationsManager::RescheduleNotification("1days");
    EXPECT_TRUE(package.Scheduled().empty());
}

TEST_F(NotificationsTest, AShorterSetLeavesTheHigherIdentifiersOfEarlierLaunches) {
    auto& package = LocalNotifications::Manager();
    package.ScheduleNotification(10, "old", "x", 3);
    // Two reminders use identifiers 1 and 2, so nothing at launch touches the older entry with
    // identifier 3.
    Reminders().resize(2);
    Launch();
    const auto scheduled = package.Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].id, 3);
    EXPECT_EQ(scheduled[0].title, "old");
}

TEST_F(NotificationsTest, WithoutSettingsNothingIsScheduled) {
    // Built by hand instead of through Launch, which would assign the settings.
    auto& manager = fx.world().CreateObject("Notifications").AddComponent<NotificationsManager>();
    fx.Frames(1);
    EXPECT_TRUE(manager.ReminderNotifications().empty());
    EXPECT_TRUE(LocalNotifications::Manager().Scheduled().empty());
}

TEST(NotificationsSettings, ReadsRemindersAndKeepsTheDefaultsWhenAbsent) {
    auto absent = Orsel::NotificationsSettings::FromJson(nlohmann::json::object(), "t");
    ASSERT_EQ(absent->ReminderNotifications.size(), 3u);
    EXPECT_EQ(absent->ReminderNotifications[2].ID, "7days");
    EXPECT_EQ(absent->ReminderNotifications[2].Hours, 168);

    Engine::ScopedLogCapture log;
    // Of eight entries three survive: "a", "b" without a title, and "f", whose 3.0 is a whole
    // number. A numeric ID, 2.5 hours, 1e20 hours, a bare string and negative hours are each
    // dropped with one warning, which makes the five counted below.
    auto read = Orsel::NotificationsSettings::FromJson(nlohmann::json::parse(R"({"ReminderNotifications": [
            {"ID": "a", "Title": "T", "Text": "x", "Hours": 2}, {"ID": 5}, {"ID": "b", "Hours": 1},
            {"ID": "c", "Hours": 2.5}, {"ID": "d", "Hours": 1e20}, "e", {"ID": "f", "Hours": 3.0},
            {"ID": "g", "Hours": -3}]})"),
                                                       "t");
    ASSERT_EQ(read->ReminderNotifications.size(), 3u);
    EXPECT_EQ(read->ReminderNotifications[0].Title, "T");
    EXPECT_EQ(read->ReminderNotifications[1].ID, "b");
    EXPECT_EQ(read->ReminderNotifications[1].Title, "");
    EXPECT_EQ(read->ReminderNotifications[2].ID, "f");
    EXPECT_EQ(read->ReminderNotifications[2].Hours, 3);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 5u);
}
