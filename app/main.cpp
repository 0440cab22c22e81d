// The game executable: the headless host now, the desktop window when it is built in.
#include "app/DesktopNotifications.h"
#include "app/HostOptions.h"
#include "app/HostSetup.h"
#include "app/headless/HeadlessHost.h"

#include "engine/core/Application.h"

#include <cstdio>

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
    std::fprintf(stderr, "shooter: this build has no desktop window yet; running headless\n");
    // A player at a desktop sees due reminders as the desktop's own notifications.
    UseDesktopNotifications(Engine::Application::productName());
    const int code = RunHeadless(options);
    StopDesktopNotifications();
    return code;
}
