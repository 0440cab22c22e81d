#include "app/HostLoop.h"

#include "app/autoplay/AutoplayReport.h"
#include "app/session/SessionClock.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The first quit signal received, 0 while none has come.
volatile std::sig_atomic_t quitSignal = 0;
void OnQuitSignal(int signal) {
    if (quitSignal == 0) quitSignal = signal;
}

// An interrupt, a termination, a closed terminal (hang-up) and the quit key each end the run as a
// quit does, so that the managers save; none kills the process on the spot. A closed pipe on a
// log stream is only a failed write.
void InstallQuitSignals() {
    struct sigaction quit {};
    quit.sa_handler = OnQuitSignal;
    sigemptyset(&quit.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &quit, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

// What a replay must start from: the data folder's files as the session found them (the save
// file, the engine's store, the reminders). The folder's lock, the analytics' event log and the
// bot's report are the run's own output; copies kept of unreadable saves are left out, and so
// is anything too large to be a save.
std::vector<std::pair<std::string, std::string>> DataFolderFiles() {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Engine::Application::persistentDataPath(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || name == "instance.lock" || name == "app-events.jsonl" ||
            name == AutoplayReport::FileName || name.find(".unreadable-") != std::string::npos ||
            name.find(".damaged-") != std::string::npos || entry.file_size(ec) > (1 << 20))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(name, bytes.str());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Why a file cannot be written at `path` without creating it; empty when it can be.
std::string UnwritableFileReason(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    if (fs::exists(path, ec)) {
        if (::access(path.c_str(), W_OK) != 0) return "it is not writable";
        // The recording replaces the file it names: only an earlier recording (or nothing) may be
        // there, never the script, the save file or a log named by a slip of the hand. A pipe or a
        // terminal (/dev/stdout) holds nothing to lose, and reading one would wait for ever.
        if (!fs::is_regular_file(path, ec)) return {};
        std::string head(4096, '\0');
        std::ifstream in(path, std::ios::binary);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        return SessionRecording::StartsLikeOne(head)
                   ? ""
                   : "it holds something other than a recording, which would be lost";
    }
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (!fs::is_directory(folder, ec)) return "the folder " + folder + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder + " is not writable";
    return {};
}

} // namespace

bool HostLoop::CheckFiles(const HostOptions& options, std::string& error) {
    if (!options.scriptFile.empty() && !AutomationScript::Load(options.scriptFile, error)) return false;
    if (!options.recordFile.empty())
        if (const std::string why = UnwritableFileReason(options.recordFile); !why.empty())
            return error = "cannot write the recording " + options.recordFile + ": " + why, false;
    return true;
}

bool HostLoop::Start(const HostOptions& options, std::string& error, int pixelWidth, int pixelHeight) {
    options_ = options;
    if (!options.scriptFile.empty()) {
        script_ = AutomationScript::Load(options.scriptFile, error);
        if (!script_) return false;
    }
    if (!options.recordFile.empty()) {
        SessionRecording start;
        start.seed = options.seed;
        start.deviceId = Engine::Application::deviceUniqueIdentifier();
        start.development = options.development;
        start.adFill = options.adFill;
        start.windowWidth = pixelWidth > 0 ? pixelWidth : options.windowWidth;
        start.windowHeight = pixelHeight > 0 ? pixelHeight : options.windowHeight;
        start.safeArea = options.safeArea;
        start.started = options.clock ? *options.clock : static_cast<long long>(std::time(nullptr));
        start.files = DataFolderFiles();
        recorder_ = SessionRecorder::Start(options.recordFile, start, error);
        if (!recorder_) return false;
        // Dates the session writes come from its recorded start, so its replay writes the same.
        SessionClock::Install(start.started);
    }
    // A pinned clock: the same dates wherever and whenever the run is made.
    if (options.clock && options.recordFile.empty()) SessionClock::Install(*options.clock);
    InstallQuitSignals();
    if (options.autoplay)
        bot_ = std::make_unique<AutoplayBot>(options.levels.value_or(AutoplayBot::AllLevels));
    return true;
}

bool HostLoop::Signalled() { return quitSignal != 0; }

bool HostLoop::BeforeFrame(Engine::World& world) {
    if (Engine::Application::quitRequested()) return false;
    if (const int signal = quitSignal) {
        Engine::Log::Info("Interrupted by signal " + std::to_string(signal) + "; quitting");
        Engine::Application::Quit(0);
        // A script that did not reach its end has not shown what it was written to show.
        scriptCut_ = script_ != nullptr;
        return false;
    }
    if (script_) {
        const auto state = script_->BeforeFrame(world);
        if (state == AutomationScript::Status::Failed) {
            scriptFailed_ = true;
            return false;
        }
        if (state == AutomationScript::Status::Finished) {
            Engine::Application::Quit(0);
            return false;
        }
    }
    if (bot_ && bot_->BeforeFrame(world)) {
        Engine::Application::Quit(bot_->ExitCode());
        return false;
    }
    if (options_.frames && world.frameCount() >= *options_.frames) return false;
    if (options_.seconds && world.realTime() + 1e-9 >= *options_.seconds) return false;
    return !Engine::Application::quitRequested();
}

void HostLoop::BeforeStep(const Engine::World& world, float step) {
    if (recorder_) recorder_->Frame(world.frameCount(), step);
}

int HostLoop::Finish(Engine::World& world) {
    if (bot_) bot_->Finish(world);
    // The save comes first: whatever goes wrong while the bot reports must not cost the player
    // the progress of the run.
    world.SendQuit();
    if (bot_) {
        std::fputs(bot_->Report().Summary().c_str(), stdout);
        std::fflush(stdout);
        bot_->Report().WriteCsv(Engine::Application::persistentDataPath() + "/" + AutoplayReport::FileName);
    }
    if (scriptFailed_) return 1;
    if (scriptCut_) return 128 + quitSignal;
    return Engine::Application::exitCode();
}
