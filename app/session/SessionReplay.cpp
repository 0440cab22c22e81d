/*
 * Feeds a recording's events back into the engine. The caller repeats DeliverNextFrame and a world
 * step of the returned length until Done, then calls DeliverEnd; Deliver routes each event to the
 * input state, the world, the screen or the application.
 */
#include "app/session/SessionReplay.h"

#include "app/automation/LevelDriver.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

float SessionReplay::DeliverNextFrame(Engine::World& world) {
    // Done() must be false here, as next_ is used as an index without a check.
    const SessionFrame& frame = recording_.frames[next_++];
    for (const SessionEvent& event : frame.events)
        Deliver(world, event);
    return frame.step;
}

void SessionReplay::DeliverEnd(Engine::World& world) {
    for (const SessionEvent& event : recording_.afterLastFrame)
        Deliver(world, event);
    // Cleared so that a second call delivers nothing again.
    recording_.afterLastFrame.clear();
}

void SessionReplay::Deliver(Engine::World& world, const SessionEvent& e) {
    using Kind = SessionEvent::Kind;
    switch (e.kind) {
    case Kind::Key:
        Engine::Input::SetKey(e.key, e.down);
        break;
    case Kind::Button:
        Engine::Input::SetMouseButton(e.button, e.down);
        break;
    case Kind::Mouse:
        Engine::Input::SetMousePosition(e.position);
        break;
    case Kind::Touches:
        Engine::Input::SetTouches(e.touches);
        break;
    case Kind::Pointer:
        world.QueuePointerEvent(e.pointer);
        break;
    case Kind::Pause:
        world.SendPause(e.down);
        break;
    case Kind::Turn: {
        // As the script or the bot turned: through the player's input reader.
        LevelDriver driver;
        if (driver.Attach(world)) driver.Turn(e.degrees);
        break;
    }
    case Kind::Screen:
        // The applier gets only the pixel size; the recorded canvas size is used when there is
        // none. PixelWidth and PixelHeight follow the event either way.
        if (applyScreen_)
            applyScreen_(e.pixelWidth, e.pixelHeight);
        else
            Engine::Screen::SetSize(e.width, e.height, e.pixelWidth, e.pixelHeight);
        pixelWidth_ = e.pixelWidth;
        pixelHeight_ = e.pixelHeight;
        break;
    case Kind::Close:
        Engine::Application::Quit(0);
        break;
    }
}
