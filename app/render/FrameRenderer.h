#pragma once
// One frame as a player sees it: the level's first-person view when a level runs, then the UI
// canvas on top, both in the canvas's rectangle (with bars beside it at shapes the canvas does not
// follow). Both hosts draw through it, so a headless screenshot shows what the window shows.
#include "app/render/LevelViewBuilder.h"
#include "app/render/PartCrew.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FirstPersonRenderer.h"

#include <memory>
#include <string>

namespace Engine {
class World;
}

class FrameRenderer {
public:
    // Draws the level view's columns on `workers` threads: the calling thread and helpers of the
    // renderer's own, no more of them than the process has CPUs (0 or 1: all on the calling
    // thread, the default). The picture is the same either way.
    void SetColumnWorkers(unsigned workers);
    // After every frame of the world, drawn or not: the view's animations (the weapon's raise and
    // recoil, the flashes of a hit) move on with the game's frame clock, so a frame drawn for a
    // screenshot shows what the window shows at that frame.
    void Advance(const Engine::World& world);
    // Draws the world into `frame` (its size is the window's size in pixels) as the last Advance
    // left it; drawing moves no animation.
    void Render(const Engine::World& world, Engine::Bitmap& frame);
    // The view of the last frame that showed a level (tests, benchmarks).
    const Engine::FirstPersonView& View() const { return view_; }
    // Draws a frame of `width` x `height` pixels and writes it to a PNG file.
    bool Screenshot(const Engine::World& world, int width, int height, const std::string& path,
                    std::string& error);
    const Engine::Bitmap& LastFrame() const { return frame_; }

    // The pixels of `frame` that the UI's canvas covers (all of them from 4:3 to 64:27).
    struct CanvasArea {
        int left = 0, top = 0, width = 0, height = 0;
    };
    static CanvasArea CanvasAreaOf(const Engine::Bitmap& frame);

private:
    // The level's view into `frame`, through the canvas's rectangle.
    void DrawLevel(Engine::Bitmap& frame);

    Engine::Bitmap frame_;
    Engine::Bitmap viewport_; // the level's view where the canvas leaves bars
    LevelViewBuilder levelView_;
    Engine::FirstPersonView view_;
    Engine::FirstPersonRenderer firstPerson_;
    std::unique_ptr<PartCrew> crew_; // none: one thread
};
