#include "app/HostLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> interrupted{false};
void OnSignal(int) { interrupted = true; }
} // namespace

bool HostLoop::Start(const HostOptions& options, std::string& error) {
    options_ = options;
    if (!options.scriptFile.empty()) {
        script_ = AutomationScript::Load(options.scriptFile, error);
        if (!script_) return false;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return true;
}

bool HostLoop::BeforeFrame(Engine::World& world) {
    if (Engine::Application::quitRequested()) return false;
    if (interrupted) {
        Engine::Log::Info("Interrupted; quitting");
        Engine::Application::Quit(0);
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
    if (options_.frames && world.frameCount >= *options_.frames) return false;
    if (options_.seconds && world.realTime + 1e-9 >= *options_.seconds) return false;
    return !Engine::Application::quitRequested();
}

int HostLoop::Finish(Engine::World& world) {
    world.SendQuit();
    if (scriptFailed_) return 1;
    return Engine::Application::exitCode();
}
