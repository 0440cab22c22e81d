#pragma once
// The radar's direction arrow: shows the player's heading while the map itself stays still.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class MapArrow : public Engine::Component {
public:
    static constexpr const char* kMissingRect =
        "RectTransform not found. MapArrow script must by attached to an Image.";

    // Looked up on first use; an arrow without a rectangle says so each time it is asked.
    Engine::RectTransform* ArrowRect();
    // Sets the arrow's rotation on the screen, in degrees counter-clockwise.
    void rotate(float degrees);

private:
    Engine::Ref<Engine::RectTransform> _arrowRect;
};
