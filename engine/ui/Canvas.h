#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera; // the camera that draws a canvas not drawn as an overlay
};

} // namespace Engine
