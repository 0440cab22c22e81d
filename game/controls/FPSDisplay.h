#pragma once
// A frame-time overlay for development builds: a dark blue line at the top left of the screen,
// "16.7 ms (60 fps)", from a smoothed frame time. It sits on its own object with a rectangle and a
// text, which it lays out across the top of the screen each frame (a line 2 % of the screen high).
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class FPSDisplay : public Engine::Component {
public:
    float deltaTime = 0; // smoothed scaled frame time, in seconds

    // "{0:0.0} ms ({1:0.} fps)" of the smoothed frame time; 0 fps before the first frame.
    static void Format(float deltaTime, std::string& out);

    void OnCreate() override;
    void OnUpdate() override;
    // Lays out and writes the line once this frame's updates are done, as an overlay drawn last.
    void OnLateUpdate() override;

private:
    Engine::Ref<Engine::Text> label_;
};
