#pragma once
// What the platform says about the application as a whole, as the game hears it: leaving the
// screen pauses (and so saves), coming back resumes, the system ending the process quits (and so
// saves), and a low-memory warning writes the save at once, since a phone may end a starved
// application without another word. A hidden window (minimised desktop) and an application in the
// background are separate reasons for one pause: the game resumes when neither holds.
namespace Engine {
class World;
}

enum class LifecycleEvent {
    WillEnterBackground,
    DidEnterForeground,
    WindowHidden,
    WindowShown,
    Terminating,
    LowMemory,
};

class AppLifecycle {
public:
    void Handle(Engine::World& world, LifecycleEvent event);
    // Whether the game is paused for either reason (the host then draws nothing and waits).
    bool paused() const { return background_ || hidden_; }
    bool hidden() const { return hidden_; }

private:
    void Set(Engine::World& world, bool& reason, bool value);

    bool background_ = false;
    bool hidden_ = false;
};
