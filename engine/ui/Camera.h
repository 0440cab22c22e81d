#pragma once
// A view of the scene. The main camera is the first active, enabled camera whose object carries
// the tag "MainCamera".
#include "engine/core/Component.h"

namespace Engine {

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units, when orthographic
    float fieldOfView = 60;     // degrees, vertical

    // Width over height: the screen's, unless one was set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    static Camera* main();

private:
    float aspect_ = 0; // 0: the screen's
};

} // namespace Engine
