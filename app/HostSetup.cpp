#include "app/HostSetup.h"

#include "app/ContentFolder.h"
#include "app/TerminalLogSink.h"

#include "engine/core/Application.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "sdk/SdkRandom.h"
#include "sdk/ads/AdFillOverride.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

bool SetUpHost(const HostOptions& options, const char* argv0, std::string& error) {
    if (::isatty(STDERR_FILENO) == 1)
        Engine::Log::AddSink(std::make_shared<TerminalLogSink>(Engine::LogLevel::Info));
    else
        Engine::Log::AddSink(std::make_shared<Engine::ConsoleSink>(Engine::LogLevel::Info));
    Engine::Resources::SetContentRoot(options.contentDir.empty() ? FindContentFolder(argv0)
                                                                 : options.contentDir);
    Engine::Application::LoadSettings();
    Engine::Application::SetDebugBuild(options.development);
    if (!options.deviceId.empty()) Engine::Application::SetDeviceUniqueIdentifier(options.deviceId);
    const std::string dataDir = options.dataDir.empty()
                                    ? Engine::DefaultDataFolder(Engine::Application::productName())
                                    : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) {
        error = "cannot use data folder " + dataDir;
        return false;
    }
    // Held until the process ends: a second game on the same folder would undo this one's saves.
    static Engine::DataFolderLock lock;
    if (!lock.Acquire(dataDir, error)) {
        if (lock.HeldElsewhere())
            error += "; is the game already running? Close it first, or choose another --data-dir";
        else
            error += "; choose another --data-dir";
        return false;
    }
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Random::Seed(options.seed);
    Sdk::SetRandomSeed(options.seed);
    if (options.adFill == "always")
        Sdk::SetAdFillOverride(true);
    else if (options.adFill == "never")
        Sdk::SetAdFillOverride(false);
    return true;
}
