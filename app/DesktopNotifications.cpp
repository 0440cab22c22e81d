/*
 * Passes due reminders to the session's notification service through libnotify, which is loaded at
 * run time instead of linked. UseDesktopNotifications() gets the function table from Notify(),
 * starts libnotify, checks that a service answers and only then registers Show() as the deliverer.
 * StopDesktopNotifications() undoes this in reverse, taking the deliverer away before libnotify
 * closes.
 */
#include "app/DesktopNotifications.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "sdk/notifications/LocalNotifications.h"

#include <libnotify/notify.h>

namespace {

// libnotify (and the GLib it runs on), opened when a desktop session asks for notifications: a
// headless run never loads it.
struct NotifyLibrary {
// The one list of functions needed: it is expanded once to declare the pointers and once to look
// them up, so a new function is added here alone.
#define SHOOTER_NOTIFY_FUNCTIONS(X)                                                                          \
    X(notify_init)                                                                                           \
    X(notify_uninit)                                                                                         \
    X(notify_is_initted)                                                                                     \
    X(notify_get_server_info)                                                                                \
    X(notify_notification_new)                                                                               \
    X(notify_notification_show)                                                                              \
    X(g_error_free)                                                                                          \
    X(g_object_unref)                                                                                        \
    X(g_free)

// X(g_free) becomes "decltype(&::g_free) g_free = nullptr;": the header gives the exact signature,
// and as decltype evaluates nothing, no link to the library arises.
#define SHOOTER_DECLARE(f) decltype(&::f) f = nullptr;
    SHOOTER_NOTIFY_FUNCTIONS(SHOOTER_DECLARE)
#undef SHOOTER_DECLARE
    bool loaded = false;
};

bool opened = false; // whether Notify() has been asked for, so that stopping loads nothing

// The first call loads the library and later calls return the same table, also after a failure,
// which is thus logged once and not retried. Check `loaded` before calling through a pointer, as
// some may be null.
const NotifyLibrary& Notify() {
    // Never destroyed, as the library stays loaded.
    static const NotifyLibrary* const library = [] {
        opened = true;
        auto* n = new NotifyLibrary;
        static Engine::SharedLibrary& shared = *new Engine::SharedLibrary({"libnotify.so.4", "libnotify.so"});
        bool found = shared.IsOpen();
// The && stops the lookups at the first missing function, so `loaded` ends up true only when every
// pointer is set.
#define SHOOTER_FIND(f) found = found && shared.Find(n->f, #f);
        SHOOTER_NOTIFY_FUNCTIONS(SHOOTER_FIND)
#undef SHOOTER_FIND
        n->loaded = found;
        if (!found)
            Engine::Log::Info("Desktop notifications: the notification library cannot be loaded (" +
                              shared.Error() + "); reminders go to the log");
        return n;
    }();
    return *library;
}

// Calls through the table without checking `loaded`, as it is registered only after that check has
// passed.
void Show(const Sdk::ScheduledNotification& reminder) {
    NotifyNotification* notification =
        Notify().notify_notification_new(reminder.title.c_str(), reminder.text.c_str(), nullptr);
    // GLib wants the error pointer null on entry; a failed call may fill it, and the error is then
    // ours to free.
    GError* error = nullptr;
    const bool shown = notification && Notify().notify_notification_show(notification, &error);
    if (!shown) {
        // The service went away: the reminder is not lost, it goes to the log instead.
        Engine::Log::Warning(std::string("Desktop notifications: ") + (error ? error->message : "not shown") +
                             "; " + Sdk::LocalNotifications::kDeliveredLog + reminder.title + ": " +
                             reminder.text);
    }
    if (error) Notify().g_error_free(error);
    if (notification) Notify().g_object_unref(notification);
}

} // namespace

bool UseDesktopNotifications(const std::string& applicationName) {
    if (!Notify().loaded) return false;
    // A repeated call finds libnotify already started and skips the second start.
    if (!Notify().notify_is_initted() && !Notify().notify_init(applicationName.c_str())) return false;
    // Asks the session's service for its name: no session bus or no service gives false at once.
    char* name = nullptr;
    if (!Notify().notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
        Notify().notify_uninit();
        Engine::Log::Info("Desktop notifications: no notification service; reminders go to the log");
        return false;
    }
    Engine::Log::Info(std::string("Desktop notifications: reminders go to ") + (name ? name : "the desktop"));
    // The name is a copy that the caller owns; g_free accepts null.
    Notify().g_free(name);
    Sdk::LocalNotifications::SetDeliverer(&Show);
    return true;
}

void StopDesktopNotifications() {
    Sdk::LocalNotifications::SetDeliverer(nullptr);
    // `opened` is tested first because calling Notify() would itself load the library.
    if (opened && Notify().loaded && Notify().notify_is_initted()) Notify().notify_uninit();
}
