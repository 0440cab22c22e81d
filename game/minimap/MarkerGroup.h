#pragma once
// The parent of every marker image; a child of the map area, so markers turn with the map.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class MarkerGroup : public Engine::Component {
public:
    // Looked up on first use.
    Engine::RectTransform* MarkerGroupRect();

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
};
