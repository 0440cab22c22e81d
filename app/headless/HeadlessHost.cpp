#include "app/headless/HeadlessHost.h"

#include "app/HostLoop.h"
#include "app/PlatformTemplates.h"
#include "app/ScreenSetup.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/render/FrameRenderer.h"
#include "app/session/SessionReplay.h"
#include "engine/core/Application.h"
#include "engine/core/PlatformUrlOpener.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/GameScenes.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

// One line that a person watching the terminal sees change; only drawn on a terminal. Each level
// the bot finishes also gets a line of its own that stays (on any output): twenty levels take a
// fraction of a second, too fast to read off the live line.
class StatusLine {
public:
    StatusLine() : enabled_(::isatty(STDOUT_FILENO) == 1) {}
    void Update(const Engine::World& world, const AutoplayBot* bot) {
        if (bot) PrintFinishedLevels(*bot);
        if (!enabled_ || world.frameCount() % 30 != 0) return;
        // Headless frames run far faster than a person reads: ten redraws a second are plenty.
        const auto now = std::chrono::steady_clock::now();
        if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
        lastDrawn_ = now;
        if (bot)
            std::printf("\r\033[K%s", bot->StatusText().c_str());
        else
            std::printf("\r\033[K[%s] frame %lld, %.1f s", world.ActiveScene().name.c_str(),
                        world.frameCount(), world.gameTime());
        std::fflush(stdout);
        drawn_ = true;
    }
    // Ends the status row, so that what follows (the bot's summary) starts on a line of its own.
    void Close() {
        if (drawn_) std::printf("\n");
        drawn_ = false;
    }
    ~StatusLine() { Close(); }

private:
    void PrintFinishedLevels(const AutoplayBot& bot) {
        const auto& records = bot.Report().Records();
        for (; printed_ < records.size(); ++printed_) {
            const LevelRecord& r = records[printed_];
            std::printf("%slevel %d %s in %.1f s, kills %d/%d, health %d, reward %d, cash %d, %s\n",
                        drawn_ ? "\r\033[K" : "", r.level, r.result.c_str(), r.seconds, r.kills, r.enemies,
                        r.health, r.reward, r.cash, r.weapon.c_str());
            drawn_ = false;
            std::fflush(stdout);
        }
    }

    std::size_t printed_ = 0;
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDrawn_;
};

// The replay's screenshots of the frame just run; false when one cannot be written.
bool TakeReplayScreenshots(const Engine::World& world, FrameRenderer& renderer, const SessionReplay& replay,
                           std::vector<std::pair<long long, std::string>>& shots) {
    for (auto it = shots.begin(); it != shots.end();) {
        if (it->first != world.frameCount()) {
            ++it;
            continue;
        }
        std::string error;
        if (!renderer.Screenshot(world, replay.PixelWidth(), replay.PixelHeight(), it->second, error)) {
            std::fprintf(stderr, "shooter: %s\n", error.c_str());
            return false;
        }
        it = shots.erase(it);
    }
    return true;
}

} // namespace

int RunHeadless(const HostOptions& options, SessionReplay* replay) {
    HostLoop loop;
    std::string error;
    if (!loop.Start(options, error)) {
        std::fprintf(stderr, "shooter: %s\n", error.c_str());
        return 2;
    }
    // The screen is the window the frames would be drawn for.
    ApplyScreen(options.windowWidth, options.windowHeight, options.safeArea);
    if (replay)
        replay->SetScreenApplier(
            [&options](int width, int height) { ApplyScreen(width, height, options.safeArea); });

    // Opens no page, but logs what the window would open, so scripts read the same in both hosts.
    Engine::Application::SetUrlOpener(Engine::DesktopUrlOpener([](const std::string&) { return true; }));

    Engine::World world;
    RegisterGame(world);
    RegisterPlatformTemplates();
    world.LoadSceneNow(kBootstrapSceneIndex);

    // Frames are only drawn when a script asks for a screenshot; the view's animations move on
    // with every frame all the same.
    FrameRenderer renderer;
    if (auto* script = loop.script())
        script->SetScreenshotTaker([&](const std::string& path, std::string& message) {
            if (auto* recorder = loop.recorder())
                recorder->Note("screenshot " + path + " after frame " + std::to_string(world.frameCount()));
            return renderer.Screenshot(world, options.windowWidth, options.windowHeight, path, message);
        });

    StatusLine status;
    const float step = static_cast<float>(options.step);
    auto shots = options.replayScreenshots;
    bool shotFailed = false;
    while (true) {
        if (replay && !TakeReplayScreenshots(world, renderer, *replay, shots)) {
            shotFailed = true;
            break;
        }
        Engine::Input::BeginFrame();
        if (!loop.BeforeFrame(world)) break;
        if (replay && replay->Done()) {
            replay->DeliverEnd(world);
            break;
        }
        const float delta = replay ? replay->DeliverNextFrame(world) : step;
        loop.BeforeStep(world, delta);
        world.Step(delta);
        renderer.Advance(world);
        status.Update(world, loop.bot());
    }
    for (const auto& [frame, path] : shots)
        std::fprintf(stderr, "shooter: no frame %lld to write to %s: the recording has %zu frames\n", frame,
                     path.c_str(), replay ? replay->FrameCount() : std::size_t{0});
    status.Close();
    const int code = loop.Finish(world);
    // A replay that could not show a frame it was asked for has not done its job.
    return shotFailed || !shots.empty() ? 1 : code;
}
