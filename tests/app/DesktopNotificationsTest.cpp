// Due reminders reach a notification service on a private session bus: a dbus-daemon started by
// the test and a small service of its own that records what it is asked to show.
#ifdef SHOOTER_DESKTOP_NOTIFICATIONS
#include "app/DesktopNotifications.h"

#include "engine/core/Application.h"
#include "sdk/notifications/LocalNotifications.h"
#include "tests/support/TestSupport.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Introspection XML that g_dbus_node_info_new_for_xml parses in Run. GDBus checks incoming calls
// against these signatures before Call sees them, so the argument positions read there follow from
// this text: in Notify's arguments, counting from 0, the strings at 3 and 4 are the summary and
// the body.
constexpr const char* kInterface = R"(<node><interface name="org.freedesktop.Notifications">
  <method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
</interface></node>)";

// A session bus of the test's own, ended by its process id.
class PrivateBus {
public:
    PrivateBus() {
        // The daemon forks into the background, so the shell command ends while the bus lives on.
        // Both values come through the one pipe, address first and process id second, and are read
        // in that order. Without a dbus-daemon the shell still starts but prints nothing, so the
        // reads fail and ok() stays false.
        FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out) return;
        char address[512] = {}, pid[32] = {};
        if (std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out)) {
            address_ = address;
            // The line break that fgets keeps is not part of the address and would spoil both the
            // variable set below and the address FakeService connects to.
            while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
                address_.pop_back();
            pid_ = std::atoi(pid);
        }
        ::pclose(out);
        // Session bus clients look this variable up when they first connect, so it has to be set
        // before the code under test opens its connection.
        if (!address_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus() {
        // The guard matters: kill with process id 0 would signal the test's whole process group.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    bool ok() const { return pid_ > 0 && !address_.empty(); }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    int pid_ = 0;
};

// org.freedesktop.Notifications on its own thread and main loop.
class FakeService {
public:
    explicit FakeService(const std::string& address) {
        // The address is captured by value, so the thread does not depend on the caller's string
        // outliving the constructor.
        thread_ = std::thread([this, address] { Run(address); });
        std::unique_lock lock(mutex_);
        // Returns once the name is owned or the attempt has failed, and after ten seconds at the
        // latest. The predicate also covers a result that arrives before the wait begins. Callers
        // check owned() to learn which case it was.
        ready_.wait_for(lock, std::chrono::seconds(10), [this] { return owned_ || failed_; });
    }
    ~FakeService() {
        if (loop_) g_main_loop_quit(loop_);
        if (thread_.joinable()) thread_.join();
    }
    bool owned() {
        std::lock_guard lock(mutex_);
        return owned_;
    }
    // Returns a copy taken under the lock, so the test can compare it while the service thread
    // goes on recording.
    std::vector<std::pair<std::string, std::string>> Shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    void Run(const std::string& address) {
        GMainContext* context = g_main_context_new();
        // GDBus delivers method calls and name callbacks to the context that is the thread default
        // at registration. Pushing this one first makes them arrive on this thread, served by the
        // loop below.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GError* error = nullptr;
        // A connection of the service's own, not the shared session connection, so closing it
        // later leaves the connection used by the code under test alone. The message bus flag
        // makes it register with the daemon, which owning a name requires.
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = bus ? g_dbus_node_info_new_for_xml(kInterface, nullptr) : nullptr;
        static const GDBusInterfaceVTable vtable = {&FakeService::Call, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that sees the name
        // can already call it.
        if (node)
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                              &vtable, this, nullptr, nullptr);
        if (node)
            g_bus_own_name_on_connection(
                bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
                [](GDBusConnection*, const gchar*, gpointer self) {
                    auto* service = static_cast<FakeService*>(self);
                    std::lock_guard lock(service->mutex_);
                    service->owned_ = true;
                    service->ready_.notify_all();
                },
                [](GDBusConnection*, const gchar*, gpointer self) {
                    auto* service = static_cast<FakeService*>(self);
                    std::lock_guard lock(service->mutex_);
                    service->failed_ = true;
                    service->ready_.notify_all();
                },
                this, nullptr);
        // With no connection or no parsed interface no name callback will ever come, so the
        // failure is reported here to release the waiting constructor.
        if (!node) {
            std::lock_guard lock(mutex_);
            failed_ = true;
            ready_.notify_all();
        } else {
            g_main_loop_run(loop_);
        }
        if (error) g_error_free(error);
        if (node) g_dbus_node_info_unref(node);
        if (bus) {
            // Closing the connection makes the bus drop the name. As the destructor joins this
            // thread, the service has left by the time its scope in the test ends.
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    static void Call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* service = static_cast<FakeService*>(self);
        const std::string name = method;
        if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
        } else if (name == "GetCapabilities") {
            // The array ends at its first null pointer, so this answers with an empty list of
            // capabilities.
            const gchar* none[] = {nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", none));
        } else if (name == "Notify") {
            const gchar *summary = nullptr, *body = nullptr;
            // The "&s" format lends pointers into parameters instead of copying. They need no
            // freeing, and the strings are copied when stored in shown_.
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            {
                // The text is recorded before the reply goes out, so a caller that has waited for
                // its answer finds it in Shown(). The inner block releases the lock before
                // replying.
                std::lock_guard lock(service->mutex_);
                service->shown_.emplace_back(summary ? summary : "", body ? body : "");
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
        } else {
            // Of the declared methods only CloseNotification gets here. It has no output, so an
            // empty reply completes the call.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    // Guards owned_, failed_ and shown_, which the service thread writes and the test thread
    // reads.
    std::mutex mutex_;
    std::condition_variable ready_;
    bool owned_ = false;
    bool failed_ = false;
    std::vector<std::pair<std::string, std::string>> shown_;
};

// One session bus for the whole process, ended at its exit: GIO keeps the session connection that
// libnotify first opened for as long as the process lives, so a second daemon (the case run again
// in the same process) would meet that connection closed.
PrivateBus& ProcessBus() {
    // Built on the first call, which the test makes before it touches notifications, so the bus
    // address is in the environment by then.
    static PrivateBus bus;
    return bus;
}

} // namespace

TEST(DesktopNotifications, DueRemindersGoToTheSessionsNotificationService) {
    PrivateBus& bus = ProcessBus();
    // A machine without the daemon skips the case instead of failing it.
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to start a session bus";
    TestSupport::TempDir data;
    Engine::Application::SetPersistentDataPath(data.Path());
    Engine::ScopedLogCapture log;
    Sdk::LocalNotifications::Reset();
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    Sdk::LocalNotifications::SetClock([now] { return now; }); // due at once, not a second later

    // No service on the bus yet: the reminders stay with the log.
    EXPECT_FALSE(UseDesktopNotifications("Orsel Strike"));

    auto& package = Sdk::LocalNotifications::Manager();
    {
        // This scope is the service's lifetime: leaving it takes the name off the bus while
        // desktop notifications are still switched on, which sets up the next step.
        FakeService service(bus.address());
        ASSERT_TRUE(service.owned());
        ASSERT_TRUE(UseDesktopNotifications("Orsel Strike"));
        package.ScheduleNotification(0, "We miss you!", "Come play with us! ñ", 1);
        package.DeliverDue();
        // Comparing the whole list also catches a reminder shown twice. The two checks after it
        // show that delivery removed the reminder from the schedule and did not write it to the
        // log as well.
        EXPECT_EQ(service.Shown(), (std::vector<std::pair<std::string, std::string>>{
                                       {"We miss you!", "Come play with us! ñ"}}));
        EXPECT_TRUE(package.Scheduled().empty());
        EXPECT_FALSE(
            log->Contains("LocalNotifications: reminder delivered: We miss you!: Come play with us! ñ"));
    }
    // The service went away: the reminder is written to the log rather than lost.
    package.ScheduleNotification(0, "Gone", "y", 3);
    package.DeliverDue();
    // Only warnings are searched, so the fallback line must appear at that level. A substring is
    // enough, whatever else the line holds.
    bool logged = false;
    for (const auto& line : log->Texts(Engine::LogLevel::Warning))
        logged |= line.find("LocalNotifications: reminder delivered: Gone: y") != std::string::npos;
    EXPECT_TRUE(logged);
    StopDesktopNotifications();

    // Back to the log.
    package.ScheduleNotification(0, "Later", "x", 2);
    package.DeliverDue();
    EXPECT_TRUE(log->Contains("LocalNotifications: reminder delivered: Later: x"));
}

#endif // SHOOTER_DESKTOP_NOTIFICATIONS
