/*
 * Answers a camera's shape, its own or the screen's, and finds the main camera of the current
 * world.
 */
#include "engine/ui/Camera.h"

#include "engine/core/World.h"
#include "engine/ui/Screen.h"

#include <cmath>

namespace Engine {

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    // The device's shape, which a letterboxed canvas does not have.
    const int height = Screen::pixelHeight();
    return height > 0 ? static_cast<float>(Screen::pixelWidth()) / static_cast<float>(height) : 1.0f;
}

void Camera::SetAspect(float aspect) {
    // Other values are ignored and the earlier setting stays; 0 must not get in this way, since it
    // marks "not set".
    if (std::isfinite(aspect) && aspect > 0) aspect_ = aspect;
}
void Camera::ResetAspect() { aspect_ = 0; }

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    for (Camera* camera : world->FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled() && camera->gameObject().tag == MainCameraTag) return camera;
    return nullptr;
}

} // namespace Engine
