#pragma once
// Fits a panel into the screen's safe area (the part that notches and rounded corners leave
// free) once, when the panel is created. A bottom panel keeps reaching the bottom edge. A later
// change of orientation or safe area is not followed.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <array>

namespace Engine {
class RectTransform;
}

namespace Orsel {

class SafeArea : public Engine::Component {
public:
    enum class SimDevice { None = 0, iPhoneX = 1 };
    static constexpr const char* AppliedLog =
        "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}";

    Engine::Ref<Engine::RectTransform> Panel;
    Engine::Rect LastSafeArea{0, 0, 0, 0};
    // A device to imitate in development builds (this platform's stand-in for the editor).
    SimDevice Sim = SimDevice::None;
    // Normalised x, y, width, height: portrait, then landscape.
    std::array<Engine::Rect, 2> NSA_iPhoneX{
        Engine::Rect{0, 102.0f / 2436.0f, 1, 2202.0f / 2436.0f},
        Engine::Rect{132.0f / 2436.0f, 63.0f / 1125.0f, 2172.0f / 2436.0f, 1062.0f / 1125.0f}};
    bool isBottomPanel = false;

    void OnCreate() override;

    // Where the panel would go now: the platform's safe area in pixels, or the imitated device's.
    Engine::Rect GetSafeArea() const;

private:
    void Refresh();
    void ApplySafeArea(Engine::Rect r);
};

} // namespace Orsel
