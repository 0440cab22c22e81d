#include "app/desktop/SdlInput.h"

#include "app/desktop/SdlVideo.h"
#include "app/render/LevelViewInput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/desktop/SdlLibrary.h" // last: SDL calls go through the loaded library

namespace {

// Marks the clicks a script pushes into the queue, which always go to the UI.
constexpr Uint32 kScriptMouse = 0x5C417;

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

} // namespace

Engine::Vector2 SdlInput::CanvasFromWindow(float x, float y) const {
    const float pixels = video_.PixelsPerPoint();
    int w = 0, h = 0;
    video_.DrawableSize(w, h);
    // Window points to drawable pixels with y upwards, then to canvas units.
    return Fit().ToCanvas({x * pixels, static_cast<float>(h) - y * pixels});
}

Engine::Vector2 SdlInput::CanvasFromTouch(float x, float y) const {
    int w = 0, h = 0;
    video_.DrawableSize(w, h);
    return Fit().ToCanvas({x * static_cast<float>(w), (1 - y) * static_cast<float>(h)});
}

Engine::CanvasFit SdlInput::Fit() const {
    Engine::CanvasFit fit = fit_;
    if (!(fit.scale > 0)) fit.scale = 1;
    return fit;
}

void SdlInput::SetCaptured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    // In the log, so that a report of clicks that did nothing shows where the mouse was.
    Engine::Log::Info(captured ? "Mouse captured: it turns the view and the left button fires"
                               : "Mouse released: it points and clicks");
    if (!captured) Engine::Input::SetMouseButton(0, false);
}

void SdlInput::ReleaseKeys() {
    for (const auto& key : heldKeys_)
        Engine::Input::SetKey(key, false);
    heldKeys_.clear();
}

void SdlInput::Handle(Engine::World& world, const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touch screens report fingers themselves; SDL's copies of them as mouse clicks are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        OnMouseButton(world, event.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        OnMouseMotion(world, event.motion);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        OnMouseWheel(world, event.wheel);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key, event.type == SDL_KEYDOWN);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnFinger(world, event.tfinger);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SetCaptured(false);
            ReleaseKeys();
        }
        break;
    default:
        break;
    }
}

void SdlInput::OnMouseButton(Engine::World& world, const SDL_MouseButtonEvent& e, bool down) {
    const bool scripted = e.which == kScriptMouse;
    if (e.button == SDL_BUTTON_RIGHT && !scripted) {
        Engine::Input::SetMouseButton(1, down);
        return;
    }
    if (e.button != SDL_BUTTON_LEFT) return;
    if (captured_ && !scripted) {
        Engine::Input::SetMouseButton(0, down); // the toolkit fires
        return;
    }
    const Engine::Vector2 at = CanvasFromWindow(static_cast<float>(e.x), static_cast<float>(e.y));
    if (down) {
        // A click on the level's view (no UI there) takes the mouse for looking and shooting.
        if (!scripted && LevelViewHasInput(world) && !Engine::PointerRouter::TopmostAt(world, at)) {
            SetCaptured(true);
            return;
        }
        mouseDown_ = true;
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Down, kMousePointer, at});
    } else {
        if (!mouseDown_) return;
        mouseDown_ = false;
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Up, kMousePointer, at});
    }
}

void SdlInput::OnMouseMotion(Engine::World& world, const SDL_MouseMotionEvent& e) {
    if (captured_) {
        lookMouse_.x += static_cast<float>(e.xrel) * video_.PixelsPerPoint();
        lookMouse_.y -= static_cast<float>(e.yrel) * video_.PixelsPerPoint();
        Engine::Input::SetMousePosition(lookMouse_);
        return;
    }
    if (mouseDown_)
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Drag, kMousePointer,
                                 CanvasFromWindow(static_cast<float>(e.x), static_cast<float>(e.y))});
}

void SdlInput::OnMouseWheel(Engine::World& world, const SDL_MouseWheelEvent& e) {
    if (captured_) return; // the mouse is looking around the level
    // A notch moves a list by about half a level tile; turning the wheel down (or tilting it
    // right) brings what lies further on into view, so the content moves the other way.
    constexpr float kNotch = 80;
    const float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    world.QueuePointerEvent(
        {Engine::PointerEvent::Kind::Scroll,
         kMousePointer,
         CanvasFromWindow(static_cast<float>(x), static_cast<float>(y)),
         {-static_cast<float>(e.x) * kNotch * flip, static_cast<float>(e.y) * kNotch * flip}});
}

void SdlInput::OnKey(const SDL_KeyboardEvent& e, bool down) {
    if (e.repeat) return;
    // A phone's back key is the desktop's Escape to the game: it pauses, closes, goes back.
    const std::string name = e.keysym.sym == SDLK_AC_BACK ? std::string("escape") : KeyName(e.keysym.sym);
    if (name.empty()) return;
    if (down)
        heldKeys_.insert(name);
    else
        heldKeys_.erase(name);
    Engine::Input::SetKey(name, down);
}

void SdlInput::OnFinger(Engine::World& world, const SDL_TouchFingerEvent& e) {
    const Engine::Vector2 at = CanvasFromTouch(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        // The lowest id no finger holds, as a phone numbers its touches.
        int id = 0;
        const auto holds = [&](int candidate) {
            return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) {
                return f.second.pointerId == candidate && !f.second.ended;
            });
        };
        while (holds(id))
            ++id;
        fingers_[e.fingerId] = Finger{id, at, true, false, false};
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Down, id, at});
        return;
    }
    const auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end()) return;
    Finger& finger = it->second;
    finger.position = at;
    if (e.type == SDL_FINGERMOTION) {
        finger.moved = true;
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Drag, finger.pointerId, at});
    } else {
        finger.ended = true;
        world.QueuePointerEvent({Engine::PointerEvent::Kind::Up, finger.pointerId, at});
    }
}

void SdlInput::EndEvents(Engine::World& world) {
    // The toolkit looks around with fingers that are not on the stick or the UI.
    touches_.clear();
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = it->second;
        Engine::Touch t;
        t.fingerId = f.pointerId;
        t.position = f.position;
        t.phase = f.ended   ? Engine::Touch::Phase::Ended
                  : f.began ? Engine::Touch::Phase::Began
                  : f.moved ? Engine::Touch::Phase::Moved
                            : Engine::Touch::Phase::Stationary;
        touches_.push_back(t);
        f.began = f.moved = false;
        it = f.ended ? fingers_.erase(it) : std::next(it);
    }
    Engine::Input::SetTouches(touches_);
    // A panel, message, pop-up or ad card over the view, a frozen game or the end of the level:
    // the player needs the cursor again for what now takes the clicks.
    if (captured_ && !LevelViewHasInput(world)) SetCaptured(false);
}

void SdlInput::PushTap(Engine::Vector2 canvasPosition) {
    int w = 0, h = 0;
    video_.DrawableSize(w, h);
    const float pixels = video_.PixelsPerPoint();
    const Engine::Vector2 at = Fit().ToPixels(canvasPosition);
    SDL_Event e{};
    e.button.which = kScriptMouse;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x / pixels);
    e.button.y = static_cast<Sint32>((static_cast<float>(h) - at.y) / pixels);
    e.button.windowID = SDL_GetWindowID(video_.window());
    e.type = e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
    e.type = e.button.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}
