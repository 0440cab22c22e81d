#pragma once
// The world's clock: this frame's delta (scaled and unscaled), game and real time since the world
// began, the time scale and the count of finished frames. The frame loop advances it; everything
// else only reads it, except the time scale.
namespace Engine {

class FrameClock {
public:
    // The start of a frame of `delta` real seconds (already checked to be finite and not negative).
    void BeginFrame(float delta) {
        unscaledDeltaTime_ = delta;
        deltaTime_ = delta * timeScale_;
        gameTime_ += deltaTime_;
        realTime_ += delta;
    }
    // The frame is over: routines waiting for the next frame may go on in the next one.
    void EndFrame() { ++frameCount_; }

    float deltaTime() const { return deltaTime_; } // this frame, scaled by the time scale
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double gameTime() const { return gameTime_; } // since start, scaled
    double realTime() const { return realTime_; } // since start, unscaled
    long long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    // 0 freezes game time (delays, routines); a negative or non-finite scale is refused with a
    // warning and the old one stays. Returns whether the scale was taken.
    bool SetTimeScale(float scale);

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
};

} // namespace Engine
