#pragma once
// Plays a recording back (--replay FILE, headless): before each frame it hands the engine that
// frame's recorded inputs, in their order, and runs the frame with its recorded step, so the
// game goes through the same frames as the recorded session did.
#include "app/session/SessionRecording.h"

#include <functional>

namespace Engine {
class World;
}

class SessionReplay {
public:
    explicit SessionReplay(SessionRecording recording) : recording_(std::move(recording)) {}

    // What the host does with a new window size in pixels, as the window did (the canvas and the
    // safe area); without one the canvas size alone is set.
    using ScreenApplier = std::function<void(int pixelWidth, int pixelHeight)>;
    void SetScreenApplier(ScreenApplier applier) { applyScreen_ = std::move(applier); }

    bool Done() const { return next_ >= recording_.frames.size(); }
    // Delivers the next frame's inputs and returns its step.
    float DeliverNextFrame(Engine::World& world);
    // Once every frame ran: what came after the last one, before the session quit.
    void DeliverEnd(Engine::World& world);
    // The size in pixels of the frames the recorded window showed at this point.
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    std::size_t FrameCount() const { return recording_.frames.size(); }

private:
    void Deliver(Engine::World& world, const SessionEvent& event);

    SessionRecording recording_;
    ScreenApplier applyScreen_;
    std::size_t next_ = 0;
    int pixelWidth_ = recording_.windowWidth;
    int pixelHeight_ = recording_.windowHeight;
};
