/*
 * Schedules the settings' reminders through the local notifications package, identifying each by
 * its place in the list. OnStart initializes the package, cancels the listed reminders and, if the
 * module is on, schedules them again. RescheduleNotification later restarts a single one, relying
 * on the scheduling_ flag that OnStart sets.
 */
#include "framework/services/NotificationsManager.h"

#include "engine/core/Application.h"
#include "framework/core/LogoSceneManager.h"
#include "framework/core/OrselSettings.h"
#include "framework/core/SingletonComponent.h"
#include "framework/services/NotificationsSettings.h"
#include "sdk/notifications/LocalNotifications.h"

namespace Orsel {
namespace {
Engine::Ref<NotificationsManager> _instance;

Sdk::LocalNotifications& Package() { return Sdk::LocalNotifications::Manager(); }

// Cancelling and scheduling must both go through this mapping, or a cancel misses its reminder:
// index 0 is identifier 1.
int Identifier(std::size_t index) { return static_cast<int>(index) + 1; }
} // namespace

NotificationsManager* NotificationsManager::Instance() { return _instance.Get(); }

const std::vector<Notification>& NotificationsManager::ReminderNotifications() const {
    static const std::vector<Notification> none;
    if (settings)
        if (const auto* notifications = settings->notificationsSettings.Get())
            return notifications->ReminderNotifications;
    return none;
}

// The first manager wins; a copy that arrives with a reloaded scene removes its own object.
void NotificationsManager::OnCreate() { ClaimSingleton(_instance, *this); }

void NotificationsManager::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

void NotificationsManager::OnStart() {
    if (!settings)
        if (auto* logo = GetComponentInParent<LogoSceneManager>()) settings = logo->settings();
    Package().Initialize(false, 0, false);
    // Every reminder is cancelled and scheduled again: one write of the schedule for all of it.
    const Sdk::LocalNotifications::Batch batch;
    const auto& reminders = ReminderNotifications();
    for (std::size_t i = 0; i < reminders.size(); ++i)
        Package().CancelNotification(Identifier(i));
    // Read after the cancel loop, so a switched-off module still clears its reminders.
    scheduling_ = settings && settings->LoadNotificationsModule;
    if (!scheduling_) return;
    for (std::size_t i = 0; i < reminders.size(); ++i)
        Schedule(i);
}

void NotificationsManager::Schedule(std::size_t index) const {
    const Notification& reminder = ReminderNotifications()[index];
    const int unit = Engine::Application::isDebugBuild() ? kDevelopmentSecondsPerHour : kSecondsPerHour;
    const std::string& title = reminder.Title.empty() ? Engine::Application::productName() : reminder.Title;
    // Hours becomes a double before the product, which would overflow a 32-bit int above 596523
    // hours. A reminder of 24 hours is due after 86400 seconds, or 120 in a development build.
    Package().ScheduleNotification(static_cast<double>(reminder.Hours) * unit, title, reminder.Text,
                                   Identifier(index), nullptr, "", -1, nullptr);
}

void NotificationsManager::RescheduleNotification(const std::string& ID) {
    NotificationsManager* manager = Instance();
    // The flag is also false until OnStart has run, so an earlier call does nothing.
    if (!manager || !manager->scheduling_) return;
    const auto& reminders = manager->ReminderNotifications();
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        if (reminders[i].ID != ID) continue;
        Package().CancelNotification(Identifier(i));
        manager->Schedule(i);
        return;
    }
}

} // namespace Orsel
