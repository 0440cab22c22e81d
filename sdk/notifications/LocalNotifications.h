#pragma once
// Stand-in for the device's local-notifications package. The schedule lives in the persistent
// data folder ("notifications.json": identifier, due time in UTC, title, text), rewritten
// atomically after every change (or once after a Batch of them), so a crash leaves either the old or the new
// schedule and never half of one. A file that cannot be read is kept aside under a new name and the schedule
// starts empty; the game goes on.
//
// A reminder falls due by the wall clock. While the game runs, the SDK driver hands every due
// reminder to the deliverer once and takes it out of the schedule; the default deliverer writes
// it to the log, and a host with a notification service installs its own. A phone's host installs
// the device's scheduler instead (NotificationScheduler.h).
#include "sdk/notifications/ScheduledNotification.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sdk {

class NotificationScheduler;

class LocalNotifications {
public:
    static constexpr const char* kScheduleFile = "notifications.json";
    static constexpr const char* kDeliveredLog = "LocalNotifications: reminder delivered: ";
    // The most reminders kept. A game schedules a handful; a file that holds more (damaged, or
    // written by something else) keeps those due first, so a start never slows with the file.
    static constexpr std::size_t kMaxReminders = 1000;
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Deliverer = std::function<void(const ScheduledNotification&)>;
    // A button of a notification (the stand-in shows none; kept for the package's signature).
    struct Button {
        std::string id;
        std::string title;
    };

    // Holds the schedule file's writes back while it lives: the changes made meanwhile are written
    // once, when the last batch ends. A start that cancels and schedules every reminder then writes
    // the file once instead of once per change.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // The package's single notification manager.
    static LocalNotifications& Manager();

    // Reads the schedule of earlier launches. Identifiers are always given by the caller here.
    void Initialize(bool willHandleReceivedNotifications, int firstNotificationId, bool incrementalIds);
    // Harmless for an identifier that is not scheduled.
    void CancelNotification(int id);
    // Replaces a reminder already scheduled under the same identifier.
    void ScheduleNotification(double delaySeconds, const std::string& title, const std::string& text, int id,
                              const std::map<std::string, std::string>* userData = nullptr,
                              const std::string& notificationProfile = "", int badgeNumber = -1,
                              const std::vector<Button>* buttons = nullptr);

    // What is scheduled, earliest first.
    std::vector<ScheduledNotification> Scheduled();
    // Takes every reminder due by now out of the schedule, earliest first.
    std::vector<ScheduledNotification> TakeDue();
    // Hands every due reminder to the deliverer; the SDK driver calls it once a frame.
    void DeliverDue();

    static void SetDeliverer(Deliverer deliverer); // empty: back to the log
    // The device's scheduler, which then gets every schedule and cancel and delivers the
    // reminders itself (empty: none; the stand-in delivers while the game runs).
    static void SetScheduler(std::shared_ptr<NotificationScheduler> scheduler);
    static void SetClock(Clock clock); // empty: the system clock
    static std::string ScheduleFilePath();
    // Forgets everything in memory (tests); the file stays.
    static void Reset();

    // The schedule file's text for a schedule, and back; false when the text is not a schedule.
    static std::string Serialize(const std::vector<ScheduledNotification>& schedule);
    static bool Parse(const std::string& text, std::vector<ScheduledNotification>& schedule);
    // UTC as "2026-12-24T09:30:00Z", and back.
    static std::string FormatUtc(std::chrono::system_clock::time_point time);
    static bool ParseUtc(const std::string& text, std::chrono::system_clock::time_point& time);

private:
    LocalNotifications() = default;
    void EnsureLoaded();
    void Load();
    void Save();

    std::string loadedFrom_; // the data folder the schedule was read from
    bool loaded_ = false;
    bool writeFailed_ = false; // warn once, not at every change
    int batches_ = 0;          // batches alive
    bool held_ = false;        // a change waits for the batch's end
    // What the schedule file holds, as this process read or last wrote it (the data folder is the
    // game's alone while it runs); none when not known. A save of the same text writes nothing,
    // one of other text need not read the file first.
    std::optional<std::string> fileText_;
    std::vector<ScheduledNotification> schedule_;
};

} // namespace Sdk
