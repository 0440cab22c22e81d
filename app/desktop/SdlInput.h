#pragma once
// The window's mouse, keyboard and touch screen as the engine sees them.
//
// - Keys become Engine::Input keys by their lower-case names ("w", "left shift", "space").
// - Fingers become pointer events with ids of their own (0, 1, ... while they are down), queued
//   for the next frame like a script's taps, and touches for the toolkit's look; several at once.
// - The left mouse button is pointer 0 over the UI (buttons, the stick, the pad, drags of the
//   level list). While the level's view has the input (app/render/LevelViewInput.h) a click on
//   the view itself captures the mouse for looking: the cursor hides, moving turns, the left
//   button fires. Anything that takes the view's input away (a pause, which Escape asks for, an
//   end panel, a message, an ad card) or leaving the window lets it go.
// - The wheel scrolls the list under the mouse (the level strip), outside a captured level view.
// - A playing ad's card and the stand-ins' pop-ups are UI canvases: their presses go the same way.
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/render/UiRenderer.h"

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class World;
}
class SdlVideo;

class SdlInput {
public:
    // The mouse's pointer id; fingers count from 0.
    static constexpr int kMousePointer = -1;

    explicit SdlInput(SdlVideo& video) : video_(video) {}

    // The canvas the window shows now (after every resize).
    void SetCanvas(const Engine::CanvasFit& fit) { fit_ = fit; }
    // One event of the window's queue.
    void Handle(Engine::World& world, const SDL_Event& event);
    // After the frame's events: the touches and the capture state for this frame.
    void EndEvents(Engine::World& world);
    // A script's tap: a press and release of the left button at a canvas position, put into the
    // window's own event queue so that it travels the way a player's click does.
    void PushTap(Engine::Vector2 canvasPosition);
    bool Captured() const { return captured_; }

private:
    Engine::Vector2 CanvasFromWindow(float x, float y) const;
    Engine::Vector2 CanvasFromTouch(float x, float y) const;
    void OnMouseButton(Engine::World& world, const SDL_MouseButtonEvent& e, bool down);
    void OnMouseMotion(Engine::World& world, const SDL_MouseMotionEvent& e);
    void OnMouseWheel(Engine::World& world, const SDL_MouseWheelEvent& e);
    void OnKey(const SDL_KeyboardEvent& e, bool down);
    void OnFinger(Engine::World& world, const SDL_TouchFingerEvent& e);
    void SetCaptured(bool captured);
    void ReleaseKeys();

    struct Finger {
        int pointerId = 0;
        Engine::Vector2 position;
        bool began = true, moved = false, ended = false;
    };

    SdlVideo& video_;
    // The canvas fit with a usable scale, also before the host has measured the window.
    Engine::CanvasFit Fit() const;
    Engine::CanvasFit fit_;
    bool captured_ = false;
    bool mouseDown_ = false;    // the left button is down as pointer 0 over the UI
    Engine::Vector2 lookMouse_; // the mouse position the toolkit reads; moves only while captured
    std::set<std::string> heldKeys_;
    std::map<SDL_FingerID, Finger> fingers_;
    std::vector<Engine::Touch> touches_; // this frame's fingers for the toolkit, kept between frames
};
