#include "app/DesktopNotifications.h"

#include "engine/core/Log.h"
#include "sdk/notifications/LocalNotifications.h"

#include <libnotify/notify.h>

namespace {

void Show(const Sdk::ScheduledNotification& reminder) {
    NotifyNotification* notification =
        notify_notification_new(reminder.title.c_str(), reminder.text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notification && notify_notification_show(notification, &error);
    if (!shown) {
        // The service went away: the reminder is not lost, it goes to the log instead.
        Engine::Log::Warning(std::string("Desktop notifications: ") + (error ? error->message : "not shown") +
                             "; " + Sdk::LocalNotifications::kDeliveredLog + reminder.title + ": " +
                             reminder.text);
    }
    if (error) g_error_free(error);
    if (notification) g_object_unref(notification);
}

} // namespace

bool UseDesktopNotifications(const std::string& applicationName) {
    if (!notify_is_initted() && !notify_init(applicationName.c_str())) return false;
    // Asks the session's service for its name: no session bus or no service gives false at once.
    char* name = nullptr;
    if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
        notify_uninit();
        Engine::Log::Info("Desktop notifications: no notification service; reminders go to the log");
        return false;
    }
    Engine::Log::Info(std::string("Desktop notifications: reminders go to ") + (name ? name : "the desktop"));
    g_free(name);
    Sdk::LocalNotifications::SetDeliverer(&Show);
    return true;
}

void StopDesktopNotifications() {
    Sdk::LocalNotifications::SetDeliverer(nullptr);
    if (notify_is_initted()) notify_uninit();
}
