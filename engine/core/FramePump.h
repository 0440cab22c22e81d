#pragma once
// A step that the frame runs between the start steps and the updates, for a layer above the core
// (the UI's pointer events, the web requests) that the core does not know by name.

namespace Engine {

class FramePump {
public:
    virtual ~FramePump() = default;
    // Runs the step; true when it may have created components, whose start steps then run at once.
    virtual bool Pump() = 0;
};

} // namespace Engine
