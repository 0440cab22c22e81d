#include "app/headless/HeadlessHost.h"

#include "app/automation/AutomationScript.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameScenes.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

std::atomic<bool> interrupted{false};
void OnSignal(int) { interrupted = true; }

// One line that a person watching the terminal sees change; only drawn on a terminal.
class StatusLine {
public:
    StatusLine() : enabled_(::isatty(STDOUT_FILENO) == 1) {}
    void Update(const Engine::World& world) {
        if (!enabled_ || world.frameCount % 30 != 0) return;
        std::printf("\r\033[K[%s] frame %lld, %.1f s", world.ActiveScene().name.c_str(), world.frameCount,
                    world.gameTime);
        std::fflush(stdout);
        drawn_ = true;
    }
    ~StatusLine() {
        if (drawn_) std::printf("\n");
    }

private:
    bool enabled_;
    bool drawn_ = false;
};

} // namespace

int RunHeadless(const HostOptions& options) {
    std::unique_ptr<AutomationScript> script;
    if (!options.scriptFile.empty()) {
        std::string error;
        script = AutomationScript::Load(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "shooter: %s\n", error.c_str());
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Engine::World world;
    RegisterGame(world);
    world.LoadSceneNow(kBootstrapSceneIndex);

    StatusLine status;
    const float step = static_cast<float>(options.step);
    bool scriptFailed = false;
    while (!Engine::Application::quitRequested()) {
        if (interrupted) {
            Engine::Log::Info("Interrupted; quitting");
            Engine::Application::Quit(0);
            break;
        }
        if (script) {
            const auto state = script->BeforeFrame(world);
            if (state == AutomationScript::Status::Failed) {
                scriptFailed = true;
                break;
            }
            if (state == AutomationScript::Status::Finished) {
                Engine::Application::Quit(0);
                break;
            }
        }
        if (options.frames && world.frameCount >= *options.frames) break;
        if (options.seconds && world.realTime + 1e-9 >= *options.seconds) break;
        world.Step(step);
        status.Update(world);
    }
    world.SendQuit();
    if (scriptFailed) return 1;
    return Engine::Application::exitCode();
}
