#include "app/headless/HeadlessHost.h"

#include "app/HostLoop.h"
#include "app/PlatformTemplates.h"
#include "app/render/FrameRenderer.h"
#include "engine/core/World.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"
#include "game/GameScenes.h"

#include <cstdio>
#include <unistd.h>

namespace {

// One line that a person watching the terminal sees change; only drawn on a terminal.
class StatusLine {
public:
    StatusLine() : enabled_(::isatty(STDOUT_FILENO) == 1) {}
    void Update(const Engine::World& world) {
        if (!enabled_ || world.frameCount() % 30 != 0) return;
        std::printf("\r\033[K[%s] frame %lld, %.1f s", world.ActiveScene().name.c_str(), world.frameCount(),
                    world.gameTime());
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
    HostLoop loop;
    std::string error;
    if (!loop.Start(options, error)) {
        std::fprintf(stderr, "shooter: %s\n", error.c_str());
        return 2;
    }
    // The screen is the window the frames would be drawn for, in canvas units.
    const Engine::CanvasFit fit = Engine::UiRenderer::Fit(options.windowWidth, options.windowHeight);
    Engine::Screen::SetSize(fit.width, fit.height);

    Engine::World world;
    RegisterGame(world);
    RegisterPlatformTemplates();
    world.LoadSceneNow(kBootstrapSceneIndex);

    // Frames are only drawn when a script asks for a screenshot.
    FrameRenderer renderer;
    if (auto* script = loop.script())
        script->SetScreenshotTaker([&](const std::string& path, std::string& message) {
            return renderer.Screenshot(world, options.windowWidth, options.windowHeight, path, message);
        });

    StatusLine status;
    const float step = static_cast<float>(options.step);
    while (loop.BeforeFrame(world)) {
        world.Step(step);
        status.Update(world);
    }
    return loop.Finish(world);
}
