// The game: the window, or with --headless the headless host. The entry point is SDL's: on a
// desktop it is main itself; on Android SDL's activity loads the game as a library and calls
// SDL_main (SDL_main.h renames main where a platform needs that).
#ifdef SHOOTER_DESKTOP_NOTIFICATIONS
#include "app/DesktopNotifications.h"
#endif
#include "app/HostLoop.h"
#include "app/HostOptions.h"
#include "app/HostSetup.h"
#include "app/ProductVersion.h"
#include "app/headless/HeadlessHost.h"
#include "app/platform/Platform.h"
#include "app/session/SessionReplay.h"
#ifdef SHOOTER_DESKTOP
#include "app/desktop/DesktopHost.h"
#endif

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Resources.h"

#include "app/session/SessionClock.h"

#include <SDL_main.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

bool DisplayReachable() {
#ifdef SHOOTER_DESKTOP
    return DesktopAvailable();
#else
    return false;
#endif
}

const char* NoDisplayReason() {
#ifdef SHOOTER_DESKTOP
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
#else
    return "this build has no desktop window";
#endif
}

// --help shows the defaults this machine would use.
HostDefaults MachineDefaults(const HostOptions& options, const char* argv0) {
    HostDefaults defaults;
    std::string error;
    defaults.contentDir = ResolveContentFolder(options, argv0, error);
    if (!defaults.contentDir.empty()) Engine::Resources::SetContentRoot(defaults.contentDir);
    defaults.dataDir =
        PlatformDataFolder(Engine::Application::Setting("companyName"), Engine::Application::productName());
    return defaults;
}

// A replay runs as the recorded session ran: its seed, device, build kind, ad fill and window
// size, in a data folder that holds what the session's folder held at its start. The folder must
// be new or empty: the replay writes its own save file there.
bool PrepareReplay(HostOptions& options, std::optional<SessionReplay>& replay, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(options.dataDir, ec) && !fs::is_empty(options.dataDir, ec))
        return error = "--replay needs --data-dir naming a new or empty folder; " + options.dataDir +
                       " holds files",
               false;
    auto recording = SessionRecording::Load(options.replayFile, error);
    if (!recording) return false;
    fs::create_directories(options.dataDir, ec);
    for (const auto& [name, bytes] : recording->files) {
        std::ofstream out(options.dataDir + "/" + name, std::ios::binary);
        if (!(out << bytes) || !out.flush())
            return error = "cannot write " + options.dataDir + "/" + name, false;
    }
    options.seed = recording->seed;
    options.deviceId = recording->deviceId;
    options.development = recording->development;
    options.adFill = recording->adFill;
    options.windowWidth = recording->windowWidth;
    options.windowHeight = recording->windowHeight;
    options.safeArea = recording->safeArea;
    SessionClock::Install(recording->started);
    replay.emplace(std::move(*recording));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // The engine's own state for this run (settings, store, resources, input, screen, ...).
    Engine::EngineContext engine;
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "shooter: %s (see shooter --help)\n", error.c_str());
        return 2;
    }
    if (options.version) {
        std::printf("Orsel Strike %s\n", ProductVersion);
        return 0;
    }
    if (options.help) {
        std::printf("Orsel Strike %s\n%s", ProductVersion,
                    HostUsage(MachineDefaults(options, argv[0])).c_str());
        return 0;
    }
    // Without a window there is nobody to play: an endless run at full speed in the player's own
    // data folder would only burn a core. Headless runs are asked for by name.
    if (!options.headless && !DisplayReachable()) {
        std::fprintf(stderr, "shooter: %s; pass --headless to run without a window\n", NoDisplayReason());
        return 2;
    }
    // Every refusal of what the options name comes before the data folder is made or its log
    // written: a mistyped path must leave nothing behind in the player's folder.
    if (!HostLoop::CheckFiles(options, error)) {
        std::fprintf(stderr, "shooter: %s\n", error.c_str());
        return 2;
    }
    std::optional<SessionReplay> replay;
    if (!options.replayFile.empty() && !PrepareReplay(options, replay, error)) {
        std::fprintf(stderr, "shooter: %s\n", error.c_str());
        return 2;
    }
    if (!SetUpHost(options, argv[0], error)) {
        std::fprintf(stderr, "shooter: %s\n", error.c_str());
        return 2;
    }
    if (options.headless) return RunHeadless(options, replay ? &*replay : nullptr);
#ifdef SHOOTER_DESKTOP
#ifdef SHOOTER_DESKTOP_NOTIFICATIONS
    // A player at a desktop sees due reminders as the desktop's own notifications.
    UseDesktopNotifications(Engine::Application::productName());
#endif
    const int code = RunDesktop(options);
#ifdef SHOOTER_DESKTOP_NOTIFICATIONS
    StopDesktopNotifications();
#endif
    return code;
#else
    return 2;
#endif
}
