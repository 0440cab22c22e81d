#include "app/HostLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <string>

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

} // namespace

bool HostLoop::Start(const HostOptions& options, std::string& error) {
    options_ = options;
    if (!options.scriptFile.empty()) {
        script_ = AutomationScript::Load(options.scriptFile, error);
        if (!script_) return false;
    }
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
