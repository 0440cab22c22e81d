// The game executable: a window when a display is there, else (or with --headless) the headless host.
#include "app/DesktopNotifications.h"
#include "app/HostOptions.h"
#include "app/HostSetup.h"
#include "app/headless/HeadlessHost.h"
#ifdef SHOOTER_DESKTOP
#include "app/desktop/DesktopHost.h"
#endif

#include "engine/core/Application.h"

#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "shooter: %s\n\n%s", error.c_str(), HostUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", HostUsage());
        return 0;
    }
    if (!SetUpHost(options, argv[0], error)) {
        std::fprintf(stderr, "shooter: %s\n", error.c_str());
        return 2;
    }
    if (options.headless) return RunHeadless(options);
    // A player at a desktop sees due reminders as the desktop's own notifications.
    UseDesktopNotifications(Engine::Application::productName());
    std::optional<int> code;
#ifdef SHOOTER_DESKTOP
    if (DesktopAvailable())
        code = RunDesktop(options);
    else
        std::fprintf(stderr, "shooter: no display; running headless\n");
#else
    std::fprintf(stderr, "shooter: this build has no desktop window; running headless\n");
#endif
    if (!code) code = RunHeadless(options);
    StopDesktopNotifications();
    return *code;
}
