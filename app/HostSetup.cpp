#include "app/HostSetup.h"

#include "app/ContentFolder.h"
#include "app/FileLogSink.h"
#include "app/ProductVersion.h"
#include "app/TerminalLogSink.h"
#include "app/platform/Platform.h"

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

namespace {

// A player at a terminal wants to hear about problems, not the framework's every step; output that
// goes to a file or a pipe, a script and a development build get the whole log.
Engine::LogLevel ConsoleLevel(const HostOptions& options, bool terminal) {
    if (options.logLevel) return *options.logLevel;
    if (!terminal || options.development || !options.scriptFile.empty()) return Engine::LogLevel::Info;
    return Engine::LogLevel::Warning;
}

// Creates the folder; empty when it is usable, else why not. The folder is there at nearly every
// start: one look answers both whether to create it and whether it is a folder.
std::string PrepareFolder(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::status(folder, ec))) {
        fs::create_directories(folder, ec);
        if (ec) return ec.message();
        if (!fs::is_directory(folder, ec)) return "it is not a folder";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "it is not writable";
    return {};
}

} // namespace

std::string ResolveContentFolder(const HostOptions& options, const char* argv0, std::string& error) {
    const std::string folder = options.contentDir.empty() ? ContentFolder::Find(argv0) : options.contentDir;
    // A folder found by looking is a content folder already (that is what was looked for).
    const bool found = options.contentDir.empty() && !folder.empty();
    error = found ? std::string() : ContentFolder::Problem(folder, argv0);
    return error.empty() ? folder : std::string();
}

bool SetUpHost(const HostOptions& options, const char* argv0, std::string& error) {
    // A folder that is not the game's content would start an engine without its settings: refused
    // before anything runs or touches a save.
    const std::string content = ResolveContentFolder(options, argv0, error);
    if (content.empty()) return false;

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const Engine::LogLevel consoleLevel = ConsoleLevel(options, terminal);
    if (terminal)
        Engine::Log::AddSink(std::make_shared<TerminalLogSink>(consoleLevel));
    else
        Engine::Log::AddSink(std::make_shared<Engine::ConsoleSink>(consoleLevel));
    Engine::Resources::SetContentRoot(content);
    Engine::Application::SetPlatform(PlatformName());
    Engine::Application::LoadSettings();
    Engine::Application::SetDebugBuild(options.development);
    if (!options.deviceId.empty()) Engine::Application::SetDeviceUniqueIdentifier(options.deviceId);
    const std::string dataDir = options.dataDir.empty()
                                    ? PlatformDataFolder(Engine::Application::Setting("companyName"),
                                                         Engine::Application::productName())
                                    : options.dataDir;
    if (const std::string why = PrepareFolder(dataDir); !why.empty()) {
        error = "cannot use the data folder " + dataDir + ": " + why;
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

    // The whole log of the run (debug lines too when asked for), whatever the terminal shows.
    auto file = std::make_shared<FileLogSink>(std::min(consoleLevel, Engine::LogLevel::Info));
    std::string fileError;
    if (file->Open(dataDir, fileError))
        Engine::Log::AddSink(file);
    else
        Engine::Log::Warning(fileError);
    Engine::Log::Info(std::string(Engine::Application::productName()) + " " + ProductVersion + " (content " +
                      content + ", data " + dataDir + ")");
    for (const std::string& warning : ContentFolder::MissingParts(content))
        Engine::Log::Warning(warning);

    Engine::Random::Seed(options.seed);
    Sdk::SetRandomSeed(options.seed);
    if (options.adFill == "always")
        Sdk::SetAdFillOverride(true);
    else if (options.adFill == "never")
        Sdk::SetAdFillOverride(false);
    return true;
}
