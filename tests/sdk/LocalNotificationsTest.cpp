/*
 * Checks the reminder schedule, which is kept both in memory and in a JSON file in the persistent
 * data folder. Each fixture test gets a temporary folder and a clock it can move, so due times and
 * file names compare exactly. A relaunch resets the singleton and initialises it again, so what it
 * then lists has come from the file. Other tests give the loader damaged, doubled and far too many
 * entries, and check how due reminders go to a callback, to the log or to a device scheduler.
 */
#include "sdk/notifications/LocalNotifications.h"
#include "sdk/notifications/NotificationScheduler.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Sdk::LocalNotifications;
using Sdk::ScheduledNotification;
using namespace std::chrono_literals;

namespace {

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set first, so that nothing in the test reads or writes a schedule outside the temporary
        // folder.
        Engine::Application::SetPersistentDataPath(data.Path());
        LocalNotifications::Reset();
        LocalNotifications::SetClock([this] { return now; });
    }
    // The clock captures this fixture, and some deliverers capture a test's local variables, so
    // the singleton is reset before those are gone.
    void TearDown() override { LocalNotifications::Reset(); }
    // A new launch: nothing in memory, the same data folder and clock.
    LocalNotifications& Relaunch() {
        LocalNotifications::Reset();
        // Given again after the reset and before Initialize, because loading a damaged file
        // already needs the time for the name it is kept under.
        LocalNotifications::SetClock([this] { return now; });
        auto& manager = LocalNotifications::Manager();
        manager.Initialize(false, 0, false);
        return manager;
    }
    // Counts only warnings that begin with this class's prefix, so a warning from another part of
    // the engine does not upset the tests. rfind with position 0 matches at the start of the text
    // only.
    std::size_t Warnings() const {
        std::size_t count = 0;
        for (const auto& text : log->Texts(Engine::LogLevel::Warning))
            count += text.rfind("LocalNotifications: ", 0) == 0;
        return count;
    }
    // Lists every file in the data folder, the schedule included if it exists. Directory order is
    // unspecified, hence the sort; "notifications.json" comes before its ".damaged-" copies.
    std::vector<std::string> FilesBesideTheSchedule() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestSupport::TempDir data;
    // Mutable so that the const helper Warnings can read through it.
    mutable Engine::ScopedLogCapture log;
    // 09:00:00 UTC on 24 December 2026. The expected file names and due texts are worked out from
    // this, and tests pass time by adding to it, since the clock reads it on every call.
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + 9h;
};

} // namespace

TEST_F(LocalNotificationsTest, TheScheduleSurvivesARelaunchInItsFile) {
    auto& manager = Relaunch();
    manager.ScheduleNotification(120, "We miss you!", "Come play with us!", 1);
    // The fraction is rounded up, so 60.2 s becomes 61 s; rounding down would remind too early.
    // The accents and quotes check that the text survives being written as JSON and read back.
    manager.ScheduleNotification(60.2, "Título", "ñandú \"quoted\"", 2);
    auto& again = Relaunch();
    const auto scheduled = again.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, 2);          // earliest first
    EXPECT_EQ(scheduled[0].due, now + 61s); // whole seconds, never early
    EXPECT_EQ(scheduled[0].title, "Título");
    EXPECT_EQ(scheduled[0].text, "ñandú \"quoted\"");
    EXPECT_EQ(scheduled[1].id, 1);
    EXPECT_EQ(scheduled[1].due, now + 120s);

    std::string text;
    ASSERT_TRUE(Engine::ReadFile(LocalNotifications::ScheduleFilePath(), text));
    // 09:00:00 plus 120 s, written as UTC to the second.
    EXPECT_NE(text.find("\"due\": \"2026-12-24T09:02:00Z\""), std::string::npos) << text;
}

TEST_F(LocalNotificationsTest, SchedulingAnIdentifierAgainReplacesItAndCancelRemovesIt) {
    auto& manager = Relaunch();
    manager.ScheduleNotification(10, "a", "first", 1);
    manager.ScheduleNotification(20, "a", "second", 1);
    ASSERT_EQ(manager.Scheduled().size(), 1u);
    EXPECT_EQ(manager.Scheduled()[0].text, "second");
    manager.CancelNotification(7); // not scheduled: harmless
    manager.CancelNotification(1);
    // Read after a relaunch, so the cancel must have reached the file and not just the memory.
    EXPECT_TRUE(Relaunch().Scheduled().empty());
}

// A start cancels and schedules every reminder: inside a batch the file keeps the old schedule
// (a crash meanwhile finds it whole) and gets the new one once, when the last batch ends.
TEST_F(LocalNotificationsTest, ABatchOfChangesIsWrittenOnceAtItsEnd) {
    auto& manager = Relaunch();
    manager.ScheduleNotification(10, "a", "old", 1);
    std::string old;
    ASSERT_TRUE(Engine::ReadFile(LocalNotifications::ScheduleFilePath(), old));
    {
        // The scope object is the batch: changes made while it lives are held back from the file,
        // and its destructor ends it.
        const LocalNotifications::Batch batch;
        manager.CancelNotification(1);
        {
            // Ending the inner batch must not write, because the outer one is still open. The file
            // is compared with its old text after this scope has closed.
            const LocalNotifications::Batch nested;
            manager.ScheduleNotification(20, "a", "new", 1);
        }
        manager.ScheduleNotification(30, "b", "new", 2);
        std::string during;
        ASSERT_TRUE(Engine::ReadFile(LocalNotifications::ScheduleFilePath(), during));
        EXPECT_EQ(during, old);
        EXPECT_EQ(manager.Scheduled().size(), 2u) << "the schedule itself changes at once";
    }
    const auto scheduled = Relaunch().Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].text, "new");
    // Due at 30 s, so it sorts behind the replaced reminder due at 20 s.
    EXPECT_EQ(scheduled[1].id, 2);
}

// The file is written only when the schedule's text changes: a start that schedules the same
// reminders at the same time leaves it alone, one a minute later replaces it with the new times.
TEST_F(LocalNotificationsTest, TheFileIsReplacedOnlyWhenTheScheduleChanges) {
    const std::string path = LocalNotifications::ScheduleFilePath();
    // Compares the file itself rather than its text, because a needless rewrite with the same
    // content would not show in the text.
    auto fileIdentity = [&] { return TestSupport::FileIdentity(path); };
    Relaunch().ScheduleNotification(60, "t", "x", 1);
    const auto first = fileIdentity();
    // The clock has not moved, so 60 s from now is the same due time and the schedule's text stays
    // the same.
    Relaunch().ScheduleNotification(60, "t", "x", 1);
    EXPECT_EQ(fileIdentity(), first);
    // The same call now gives 09:02:00 instead of 09:01:00, so the text differs and the file has
    // to be replaced.
    now += 1min;
    Relaunch().ScheduleNotification(60, "t", "x", 1);
    EXPECT_NE(fileIdentity(), first);
    const auto scheduled = Relaunch().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].due, now + 60s);
}

TEST_F(LocalNotificationsTest, BadDelaysBecomeNoDelay) {
    auto& manager = Relaunch();
    manager.ScheduleNotification(-5, "t", "x", 1);
    // NaN compares false with everything, so a plain test for a negative delay would let it
    // through; it must end up due now like -5 does.
    manager.ScheduleNotification(std::nan(""), "t", "x", 2);
    for (const auto& n : manager.Scheduled())
        EXPECT_EQ(n.due, now);
}

TEST_F(LocalNotificationsTest, DueRemindersAreDeliveredOnceAndLeaveTheSchedule) {
    auto& manager = Relaunch();
    manager.ScheduleNotification(60, "one", "first", 1);
    manager.ScheduleNotification(120, "two", "second", 2);
    std::vector<int> delivered;
    // From here on due reminders go to this callback, which notes their identifiers in order.
    LocalNotifications::SetDeliverer([&](const ScheduledNotification& n) { delivered.push_back(n.id); });
    manager.DeliverDue();
    EXPECT_TRUE(delivered.empty());
    // At 90 s the reminder due at 60 s is late and the one due at 120 s is not.
    now += 90s;
    manager.DeliverDue();
    // The second call at the same time proves that a delivered reminder is not delivered again.
    manager.DeliverDue();
    EXPECT_EQ(delivered, std::vector<int>{1});
    ASSERT_EQ(Relaunch().Scheduled().size(), 1u); // the file lost the delivered one too
}

TEST_F(LocalNotificationsTest, WithoutADelivererTheReminderIsLogged) {
    auto& manager = Relaunch();
    // A delay of 0 makes the reminder due exactly now, and that already counts as due.
    manager.ScheduleNotification(0, "We miss you!", "Come play with us!", 1);
    manager.DeliverDue();
    EXPECT_TRUE(log->Contains("LocalNotifications: reminder delivered: We miss you!: Come play with us!"));
}

TEST_F(LocalNotificationsTest, ADamagedFileIsKeptAsideAndTheScheduleStartsEmpty) {
    // None of these gives an object with a list of reminders: some are not JSON at all, others are
    // JSON of the wrong shape.
    for (const char* damaged : {"{not json", "[]", "{\"notifications\": 3}", "", "\xff\xfe"}) {
        // Starts every case with an empty folder. A file kept aside by the previous case would
        // spoil the count and, as the clock stands still, push the next one to a numbered name.
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the relaunch. Binary mode keeps them unchanged for the comparison below.
        std::ofstream(LocalNotifications::ScheduleFilePath(), std::ios::binary) << damaged;
        log->Clear();
        auto& manager = Relaunch();
        EXPECT_TRUE(manager.Scheduled().empty()) << damaged;
        const auto files = FilesBesideTheSchedule();
        // The damaged file was moved, not copied, and no new schedule is written until something
        // is scheduled.
        ASSERT_EQ(files.size(), 1u) << damaged;
        EXPECT_EQ(files[0], "notifications.json.damaged-20261224T090000Z");
        std::string kept;
        Engine::ReadFile(data.File(files[0]), kept);
        // Kept byte for byte, so whatever it held can still be looked at.
        EXPECT_EQ(kept, damaged);
        EXPECT_EQ(Warnings(), 1u) << damaged;
        // The game goes on scheduling into a fresh file.
        manager.ScheduleNotification(5, "t", "x", 1);
        EXPECT_EQ(Relaunch().Scheduled().size(), 1u);
    }
}

TEST_F(LocalNotificationsTest, TwoDamagedFilesWithinOneSecondAreBothKept) {
    // The clock does not move between the passes, so both files ask for the same name and the
    // second gets "-2" instead of overwriting the first.
    for (const char* damaged : {"first", "second"}) {
        std::ofstream(LocalNotifications::ScheduleFilePath(), std::ios::binary) << damaged;
        Relaunch();
    }
    const auto files = FilesBesideTheSchedule();
    ASSERT_EQ(files, (std::vector<std::string>{"notifications.json.damaged-20261224T090000Z",
                                               "notifications.json.damaged-20261224T090000Z-2"}));
    std::string first, second;
    Engine::ReadFile(data.File(files[0]), first);
    Engine::ReadFile(data.File(files[1]), second);
    EXPECT_EQ(first, "first");
    EXPECT_EQ(second, "second");
}

TEST_F(LocalNotificationsTest, TheReadableRemindersOfAPartlyDamagedFileStay) {
    // Of the five entries two are good. The others have text as identifier, a month 13, and
    // 4294967297, which is 2^32 + 1: cut to 32 bits it would become 1 and replace the first
    // reminder.
    std::ofstream(LocalNotifications::ScheduleFilePath()) << R"({"notifications": [
        {"id": 1, "due": "2026-12-25T09:00:00Z", "title": "kept", "text": "x"},
        {"id": "two", "due": "2026-12-25T09:00:00Z", "title": "t", "text": "x"},
        {"id": 3, "due": "2026-13-25T09:00:00Z", "title": "t", "text": "x"},
        {"id": 4294967297, "due": "2026-12-25T09:00:00Z", "title": "wraps onto 1", "text": "x"},
        {"id": 4, "due": "2026-12-26T09:00:00Z", "title": "kept too", "text": "y"}
    ]})";
    auto& manager = Relaunch();
    const auto scheduled = manager.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].title, "kept");
    EXPECT_EQ(scheduled[1].title, "kept too");
    // A partly damaged file leaves two behind: the original kept aside, and a schedule holding
    // just the readable reminders.
    EXPECT_EQ(
        FilesBesideTheSchedule(),
        (std::vector<std::string>{"notifications.json", "notifications.json.damaged-20261224T090000Z"}));
    EXPECT_EQ(Relaunch().Scheduled().size(), 2u);
}

TEST_F(LocalNotificationsTest, ALeftOverTemporaryFileOfACrashedWriteIsIgnored) {
    auto& manager = Relaunch();
    manager.ScheduleNotification(60, "t", "x", 1);
    // Cut off in the middle of the list, as a crash would leave it. If it were taken for the
    // schedule, the reminder saved above would be lost.
    std::ofstream(LocalNotifications::ScheduleFilePath() + ".tmp123-0") << "{\"notifications\": [";
    EXPECT_EQ(Relaunch().Scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, AnUnwritableFolderIsReportedOnceAndTheScheduleStaysInMemory) {
    // This folder is never created, so writing the schedule fails.
    Engine::Application::SetPersistentDataPath(data.File("missing/folder"));
    auto& manager = Relaunch();
    manager.ScheduleNotification(60, "t", "x", 1);
    manager.ScheduleNotification(60, "t", "x", 2);
    EXPECT_EQ(manager.Scheduled().size(), 2u);
    // Both calls fail to write, yet there is one warning: a failing disk must not fill the log
    // with every change.
    EXPECT_EQ(Warnings(), 1u);
}

TEST(LocalNotificationsUtc, FormatsAndReadsUtcTimes) {
    using namespace std::chrono;
    // An ordinary time, the last second of a leap day, and the epoch, which is the earliest time
    // accepted. Each is formatted and then read back.
    const std::vector<std::pair<system_clock::time_point, std::string>> cases = {
        {sys_days{year{2026} / 12 / 24} + 9h + 30min + 5s, "2026-12-24T09:30:05Z"},
        {sys_days{year{2028} / 2 / 29} + 23h + 59min + 59s, "2028-02-29T23:59:59Z"},
        {sys_days{year{1970} / 1 / 1}, "1970-01-01T00:00:00Z"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(LocalNotifications::FormatUtc(time), text);
        system_clock::time_point read;
        ASSERT_TRUE(LocalNotifications::ParseUtc(text, read)) << text;
        EXPECT_EQ(read, time);
    }
    // Each must be refused whole: missing parts, days and hours that do not exist, trailing text,
    // signs or blanks that a lenient number reader would accept, a second 60, a year too far
    // ahead, and the second before the epoch.
    for (const char* bad :
         {"", "2026-12-24", "2026-12-24T09:30:05", "2026-02-30T00:00:00Z", "2026-12-24T24:00:00Z",
          "2026-12-24T09:30:05Z trailing", "x026-12-24T09:30:05Z", "2026-+1-24T09:30:05Z",
          " 026-12-24T09:30:05Z", "2026-12-24T09:30:60Z", "4052-12-31T09:00:00Z", "1969-12-31T23:59:59Z"}) {
        system_clock::time_point read;
        EXPECT_FALSE(LocalNotifications::ParseUtc(bad, read)) << bad;
    }
}

// A schedule file of thousands of reminders (damaged, or not written by the game) keeps the
// earliest ones up to the bound, says so, and writes the bounded schedule back.
TEST_F(LocalNotificationsTest, AHugeScheduleIsBoundedToTheRemindersDueFirst) {
    // Three times the limit, so two thirds of the reminders have to go.
    const std::size_t count = LocalNotifications::kMaxReminders * 3;
    std::vector<ScheduledNotification> schedule;
    for (std::size_t i = 0; i < count; ++i) {
        // Due times run backwards, so the ones kept are the last ones in the file.
        const auto due = now + std::chrono::hours(count - i);
        schedule.push_back({static_cast<int>(i + 1), due, "Title", "Text " + std::to_string(i + 1)});
    }
    // A later entry of an identifier replaces the earlier one.
    schedule.push_back({static_cast<int>(count), now + 1h, "Title", "replaced"});
    // Written straight to the file, since it is the loading that has to apply the bound.
    ASSERT_TRUE(Engine::WriteFileAtomically(LocalNotifications::ScheduleFilePath(),
                                            LocalNotifications::Serialize(schedule)));
    const auto kept = Relaunch().Scheduled();
    ASSERT_EQ(kept.size(), LocalNotifications::kMaxReminders);
    EXPECT_EQ(kept.front().text, "replaced");
    // With a limit of 1000 there are 3000 identifiers, due 3000 hours down to 1 hour ahead. The
    // 1000 due first are 3000 down to 2001, so the last one kept is 3000 - 1000 + 1 = 2001.
    EXPECT_EQ(kept.back().id, static_cast<int>(count - LocalNotifications::kMaxReminders + 1));
    EXPECT_EQ(Warnings(), 1u);
    // The count is 3000 although the file holds 3001 entries: the doubled identifier is settled
    // before counting. The 1000 in the text has to follow kMaxReminders if that changes.
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "LocalNotifications: the schedule file " +
                                                             LocalNotifications::ScheduleFilePath() +
                                                             " holds " + std::to_string(count) +
                                                             " reminders; only the 1000 due first are kept"));
    log->Clear();
    EXPECT_EQ(Relaunch().Scheduled().size(), LocalNotifications::kMaxReminders);
    EXPECT_EQ(Warnings(), 0u) << "the bounded schedule was written back";
}

TEST(LocalNotificationsParse, ALaterEntryOfAnIdentifierReplacesTheEarlierInItsOwnPlace) {
    const auto at = std::chrono::sys_days{std::chrono::year{2027} / 1 / 1};
    // All four share one due time, so the order read back comes from their places in the file. The
    // first entry disappears and its replacement stays third, between "second" and "third".
    const std::vector<ScheduledNotification> written = {
        {1, at, "a", "first"}, {2, at, "b", "second"}, {1, at, "c", "again"}, {3, at, "d", "third"}};
    std::vector<ScheduledNotification> read;
    ASSERT_TRUE(LocalNotifications::Parse(LocalNotifications::Serialize(written), read));
    std::vector<std::string> texts;
    for (const auto& n : read)
        texts.push_back(n.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"second", "again", "third"}));
}

// The list is read entry by entry as the parser meets it; what a document read gives stays: of two
// lists the later counts, and an entry that is no reminder makes the file partly damaged.
TEST(LocalNotificationsParse, ReadsTheFileAsADocumentReadWould) {
    const std::string entry = R"({"id": 1, "due": "2027-01-01T00:00:00Z", "title": "t", "text": "x"})";
    // The flag is what Parse returns, true only if nothing was damaged. The count is what it read,
    // which can be above zero even when the flag is false.
    struct Case {
        std::string text;
        bool whole;
        std::size_t reminders;
    };
    // In the first case the number and the nested list are damage, and the reminder inside that
    // nested list is not picked up. In the second the damaged list is overruled by the later one,
    // so the file counts as whole; in the third the later list is empty and wins as well. A list
    // under another key is ignored, while an object in place of the list, or a list at the top, is
    // damage.
    const std::vector<Case> cases = {
        {R"({"notifications": [)" + entry + R"(, 5, [)" + entry + "]]}", false, 1},
        {R"({"notifications": [5], "notifications": [)" + entry + "]}", true, 1},
        {R"({"notifications": [)" + entry + R"(], "notifications": []})", true, 0},
        {R"({"other": [)" + entry + R"(], "notifications": []})", true, 0},
        {R"({"notifications": {"a": )" + entry + "}}", false, 0},
        {"[" + entry + "]", false, 0},
    };
    for (const auto& c : cases) {
        std::vector<ScheduledNotification> read;
        EXPECT_EQ(LocalNotifications::Parse(c.text, read), c.whole) << c.text;
        EXPECT_EQ(read.size(), c.reminders) << c.text;
    }
}

namespace {

// Stands for a phone's scheduler: notes what it is handed.
class RecordingScheduler : public Sdk::NotificationScheduler {
public:
    // Writes each call as one line with the due time in UTC, so a test can compare the order and
    // content of all calls at once.
    void Schedule(const ScheduledNotification& n) override {
        calls.push_back("schedule " + std::to_string(n.id) + " " + n.title + " at " +
                        LocalNotifications::FormatUtc(n.due));
    }
    void Cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(LocalNotificationsTest, TheDevicesSchedulerGetsEveryChangeAndDeliversInsteadOfTheGame) {
    auto& manager = Relaunch();
    // Shared, so the test can still read the recorded calls after handing the scheduler over.
    auto scheduler = std::make_shared<RecordingScheduler>();
    LocalNotifications::SetScheduler(scheduler);
    std::vector<int> delivered;
    LocalNotifications::SetDeliverer([&](const ScheduledNotification& n) { delivered.push_back(n.id); });
    // Passed on although nothing is scheduled under 1: the device may still hold a reminder from
    // an earlier run.
    manager.CancelNotification(1);
    // 86400 s is one day, hence the same hour on 25 December in the expected call.
    manager.ScheduleNotification(86400, "We miss you!", "Come play with us!", 1);
    manager.ScheduleNotification(60, "Soon", "x", 2);
    manager.CancelNotification(2);
    EXPECT_EQ(scheduler->calls,
              (std::vector<std::string>{"cancel 1", "schedule 1 We miss you! at 2026-12-25T09:00:00Z",
                                        "schedule 2 Soon at 2026-12-24T09:01:00Z", "cancel 2"}));
    // A day past the remaining reminder's due time. With a scheduler set, DeliverDue neither calls
    // the deliverer nor takes the reminder off the list.
    now += 48h;
    manager.DeliverDue();
    EXPECT_TRUE(delivered.empty()) << "the device shows it, not the game";
    EXPECT_EQ(manager.Scheduled().size(), 1u);
}
