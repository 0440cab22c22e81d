/*
 * Turns platform events into a pause, a quit or an immediate save. The background and window
 * events each set one of two flags through Set, which tells the world only when the combined state
 * changes.
 */
#include "app/platform/AppLifecycle.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/SaveVault.h"

// The reason must be one of the two flags that paused() reads. Hiding the window and then entering
// the background sends one pause; showing the window again sends nothing until the background flag
// clears too.
void AppLifecycle::Set(Engine::World& world, bool& reason, bool value) {
    const bool wasPaused = paused();
    reason = value;
    if (paused() != wasPaused) world.SendPause(paused());
}

void AppLifecycle::Handle(Engine::World& world, LifecycleEvent event) {
    switch (event) {
    case LifecycleEvent::WillEnterBackground:
        Set(world, background_, true);
        break;
    case LifecycleEvent::DidEnterForeground:
        Set(world, background_, false);
        break;
    case LifecycleEvent::WindowHidden:
        Set(world, hidden_, true);
        break;
    case LifecycleEvent::WindowShown:
        Set(world, hidden_, false);
        break;
    case LifecycleEvent::Terminating:
        // The host's loop ends before the next frame and sends the quit notifications, which save.
        Engine::Log::Info("The system is ending the application; quitting");
        Engine::Application::Quit(0);
        break;
    case LifecycleEvent::LowMemory:
        Engine::Log::Warning("The system is low on memory; writing the save now");
        Orsel::SaveVault::Flush();
        break;
    }
}
