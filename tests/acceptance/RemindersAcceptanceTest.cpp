/*
 * Launches the game twice on one data folder and checks that the second launch replaces the stored
 * reminders instead of adding to them. Between the launches the schedule file is parsed, moved
 * back in time and written again, so the second process starts from the altered file. The clock is
 * read on both sides of the second launch, which gives the window for every due time.
 */
#include "engine/core/AtomicFile.h"
#include "sdk/notifications/LocalNotifications.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

TEST(Reminders, TwoLaunchesLeaveThreeRemindersCountedFromTheSecond) {
    TestSupport::TempDir data;
    const std::vector<std::string> args = {"--headless", "--development", "--seconds",   "4",
                                           "--data-dir", data.Path(),     "--device-id", "reminders"};
    auto first = TestSupport::Run("shooter", args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // As if the first launch had been an hour ago, so that its reminders cannot pass for the second's.
    const std::string file = data.File(Sdk::LocalNotifications::kScheduleFile);
    std::string text;
    std::vector<Sdk::ScheduledNotification> schedule;
    ASSERT_TRUE(Engine::ReadFile(file, text));
    ASSERT_TRUE(Sdk::LocalNotifications::Parse(text, schedule)) << text;
    ASSERT_EQ(schedule.size(), 3u) << text;
    for (auto& reminder : schedule)
        reminder.due -= 1h;
    ASSERT_TRUE(Engine::WriteFileAtomically(file, Sdk::LocalNotifications::Serialize(schedule)));

    // The file keeps whole seconds, rounded up; the window is widened to match.
    const auto start = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    auto second = TestSupport::Run("shooter", args);
    const auto end = std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now());
    ASSERT_EQ(second.exitCode, 0) << second.output;

    ASSERT_TRUE(Engine::ReadFile(file, text));
    // Six entries here would mean that the second launch added to the first's; the size must also
    // hold before the loop indexes the schedule.
    ASSERT_TRUE(Sdk::LocalNotifications::Parse(text, schedule)) << text;
    ASSERT_EQ(schedule.size(), 3u) << text;
    const std::vector<std::pair<std::chrono::seconds, std::string>> expected = {
        {120s, "We miss you!"}, {360s, "We miss you!"}, {840s, "We really miss you!"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(schedule[i].id, static_cast<int>(i) + 1);
        // With start at 100 s and end at 105 s, the first reminder must be due from 220 s to 225
        // s.
        EXPECT_GE(schedule[i].due, start + expected[i].first) << text;
        EXPECT_LE(schedule[i].due, end + expected[i].first) << text;
        EXPECT_EQ(schedule[i].title, expected[i].second);
        EXPECT_EQ(schedule[i].text, "Come play with us!");
    }
}
