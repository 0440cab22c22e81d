#include "app/desktop/DesktopHost.h"

#include "app/HostLoop.h"
#include "app/PlatformTemplates.h"
#include "app/ScreenSetup.h"
#include "app/desktop/SdlAudio.h"
#include "app/desktop/SdlInput.h"
#include "app/desktop/SdlVideo.h"
#include "app/platform/AppLifecycle.h"
#include "app/platform/Platform.h"
#include "app/render/FrameRenderer.h"
#include "app/render/FrameSignature.h"
#include "app/session/SessionRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlatformUrlOpener.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/PictureCache.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"
#include "game/GameScenes.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/desktop/SdlLibrary.h" // last: SDL calls go through the loaded library

namespace {

// A frame longer than this (a debugger stop, a dragged window) counts as this long, so the game
// does not jump ahead.
constexpr double kLongestFrame = 0.1;
// Without vsync the loop still waits for the next display-like tick instead of spinning a core.
constexpr double kShortestFrame = 1.0 / 120.0;
// A frame that draws nothing still lets the game's time go on, at a display's usual rate.
constexpr double kIdleFrame = 1.0 / 60.0;

class SdlSession {
public:
    bool Start() {
        // Ctrl-C goes through the host's own handler, which quits like a closed window.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Touch screens report touches, not made-up mouse clicks; the host turns each into a pointer.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        return started_;
    }
    ~SdlSession() {
        if (started_) SDL_Quit();
    }

private:
    bool started_ = false;
};

struct Clock {
    Uint64 last = SDL_GetPerformanceCounter();
    double Tick() {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        return seconds;
    }
    void Reset() { last = SDL_GetPerformanceCounter(); }
};

class Desktop {
public:
    explicit Desktop(const HostOptions& options) : options_(options) {}

    int Run() {
        std::string error;
        if (!video_.Open(Engine::Application::productName(), options_.windowWidth, options_.windowHeight,
                         options_.fullscreen, error)) {
            std::fprintf(stderr, "shooter: %s; pass --headless to run without a window\n", error.c_str());
            return 2;
        }
        // Store and rate links open in the desktop's browser, an Android store link as the
        // store's web page.
        Engine::Application::SetUrlOpener(
            Engine::DesktopUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }));
        int pixelWidth = 0, pixelHeight = 0;
        video_.DrawableSize(pixelWidth, pixelHeight);
        if (!loop_.Start(options_, error, pixelWidth, pixelHeight)) {
            std::fprintf(stderr, "shooter: %s\n", error.c_str());
            return 2;
        }
        FitScreen();
        audio_.Open();
        Engine::World world;
        RegisterGame(world);
        RegisterPlatformTemplates();
        world.LoadSceneNow(kBootstrapSceneIndex);
        if (auto* script = loop_.script())
            script->SetScreenshotTaker([this, &world](const std::string& path, std::string& message) {
                // A recording says which frame the picture is, so its replay can draw the same.
                if (auto* recorder = loop_.recorder())
                    recorder->Note("screenshot " + path + " after frame " +
                                   std::to_string(world.frameCount()));
                if (Engine::WritePng(frame_, path)) return true;
                message = "cannot write " + path;
                return false;
            });
        if (auto* script = loop_.script())
            script->SetTapSender([this](Engine::Vector2 position) { input_.PushTap(position); });

        Clock clock;
        Engine::Input::BeginFrame();
        while (true) {
            if (lifecycle_.paused()) {
                // The game stands still until the window is back: only its events and the quit
                // signals are heard, and what they change waits for the next frame.
                SDL_WaitEventTimeout(nullptr, 100);
                PollEvents(world);
                clock.Reset();
                if (Engine::Application::quitRequested()) break;
                if (HostLoop::Signalled() && !loop_.BeforeFrame(world)) break;
                continue;
            }
            // The script's commands come first, as headless: what they send through the window's
            // queue (a tap) reaches the engine in this very frame.
            if (!loop_.BeforeFrame(world)) break;
            PollEvents(world);
            if (lifecycle_.paused()) continue;
            // A script runs on the headless time step, so that it gives the same results and
            // the same pictures in both hosts; the window still paces it in real time.
            const double delta = std::min(clock.Tick(), kLongestFrame);
            const float step = static_cast<float>(loop_.script() ? options_.step : delta);
            loop_.BeforeStep(world, step);
            world.Step(step);
            // What arrives from here on (also while minimised) belongs to the next frame.
            Engine::Input::BeginFrame();
            renderer_.Advance(world);
            audio_.Sync();
            ++frames_;
            // A frame that shows what the last one showed is neither drawn nor uploaded; the loop
            // then sleeps until the next event or the next frame's time, so an idle menu costs
            // almost nothing. A level in play, an ad and every window event draw as always.
            const std::uint64_t signature = FrameSignature::Of(world, frame_.width, frame_.height);
            if (redraw_ || FrameSignature::AlwaysMoving(world) || signature != shownSignature_) {
                renderer_.Render(world, frame_);
                video_.Present(frame_);
                shownSignature_ = signature;
                redraw_ = false;
                ++drawn_;
                if (!video_.vsync()) WaitForTick(clock, kShortestFrame);
            } else {
                WaitForTick(clock, kIdleFrame);
            }
        }
        Engine::Log::Info("Window: " + std::to_string(drawn_) + " of " + std::to_string(frames_) +
                          " frames drawn and uploaded");
        return loop_.Finish(world);
    }

private:
    void FitScreen() {
        int w = 0, h = 0;
        video_.DrawableSize(w, h);
        if (w <= 0 || h <= 0) return;
        if (frame_.width != w || frame_.height != h) frame_.Resize(w, h);
        const Engine::CanvasFit fit = ApplyScreen(w, h, options_.safeArea);
        SessionRecorder::RecordScreen(fit.width, fit.height, w, h);
        fit_ = fit;
        input_.SetCanvas(fit);
    }

    // Waits out the rest of the frame's time, waking early for an event of the window's queue.
    static void WaitForTick(const Clock& clock, double frameSeconds) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - clock.last) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < frameSeconds)
            SDL_WaitEventTimeout(nullptr, static_cast<int>((frameSeconds - spent) * 1000));
    }

    void PollEvents(Engine::World& world) {
        SDL_Event event;
        // Every event queued so far, the script's pushed taps included: polling would stop at the
        // marker that waiting for an event leaves in the queue, and leave later events for the
        // next frame.
        SDL_PumpEvents();
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (event.type) {
            case SDL_QUIT:
                Engine::Log::Info("Window closed; quitting");
                SessionRecorder::RecordClose();
                Engine::Application::Quit(0);
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(world, event.window);
                input_.Handle(world, event);
                break;
            // A phone's system tells the application as a whole when it leaves the screen, comes
            // back, is about to be ended, or is short of memory.
            case SDL_APP_WILLENTERBACKGROUND:
                lifecycle_.Handle(world, LifecycleEvent::WillEnterBackground);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                lifecycle_.Handle(world, LifecycleEvent::DidEnterForeground);
                break;
            case SDL_APP_TERMINATING:
                lifecycle_.Handle(world, LifecycleEvent::Terminating);
                break;
            case SDL_APP_LOWMEMORY:
                lifecycle_.Handle(world, LifecycleEvent::LowMemory);
                break;
            default:
                input_.Handle(world, event);
                break;
            }
        }
        input_.EndEvents(world);
    }

    void OnWindowEvent(Engine::World& world, const SDL_WindowEvent& e) {
        // Shown again, uncovered, resized, moved to another screen: what the window holds is gone.
        redraw_ = true;
        switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!lifecycle_.hidden()) Engine::Log::Info("Window minimised; the game stands still");
            lifecycle_.Handle(world, LifecycleEvent::WindowHidden);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (lifecycle_.hidden()) Engine::Log::Info("Window restored; the game goes on");
            lifecycle_.Handle(world, LifecycleEvent::WindowShown);
            FitScreen();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            FitScreen();
            break;
        default:
            break;
        }
    }

    HostOptions options_;
    HostLoop loop_;
    SdlVideo video_;
    SdlAudio audio_;
    SdlInput input_{video_};
    FrameRenderer renderer_;
    Engine::Bitmap frame_;
    Engine::CanvasFit fit_;
    AppLifecycle lifecycle_;
    bool redraw_ = true; // a window event asks for the frame to be shown again
    std::uint64_t shownSignature_ = 0;
    long long frames_ = 0, drawn_ = 0;
};

} // namespace

bool DesktopAvailable() {
    // A phone or tablet always has its screen. On a desktop the screen is the display server's:
    // SDL reaches X11 or Wayland through these, and without either it would find no display.
    if (PlatformName() == "Android" || PlatformName() == "iOS") return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int RunDesktop(const HostOptions& options) {
    std::string error;
    if (!SdlLibrary::Open(error)) {
        std::fprintf(stderr, "shooter: %s; pass --headless to run without a window\n", error.c_str());
        return 2;
    }
    SdlSession sdl;
    if (!sdl.Start()) {
        std::fprintf(stderr, "shooter: no display (%s); pass --headless to run without a window\n",
                     SDL_GetError());
        return 2;
    }
    const int code = Desktop(options).Run();
    Engine::Application::SetUrlOpener(nullptr);
    return code;
}
