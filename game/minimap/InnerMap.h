#pragma once
// The map area of the radar: its rectangle bounds where markers may sit.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class InnerMap : public Engine::Component {
public:
    // Looked up on first use.
    Engine::RectTransform* InnerMapRect();
    // Half the shorter side when the pivot is centred: the smaller distance from the pivot to the
    // lower-left corner along either axis. 0 without a rectangle.
    float getMapRadius();

private:
    Engine::Ref<Engine::RectTransform> _innerMapRect;
};
