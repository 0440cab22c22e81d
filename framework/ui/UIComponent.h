#pragma once
// The base of the framework's interface elements: the element's rectangle transform, its
// group-alpha component (added when missing), and three canned effects built from the element's
// tweens: shake, pulse and twist. Each effect runs at most once at a time; starting it again
// stops the running one (the tween it started goes on until it is reconfigured).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace Orsel {

class UIComponent : public Engine::Component {
public:
    Engine::RectTransform* RectT() const;
    Engine::CanvasGroup& CG();

    // Moves the anchored x to origX − shakeForce, + shakeForce, ... (shakeAmount steps) and back.
    void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    // Scales to origScale × pulseForce and back, pulseAmount times, each half in half the duration.
    void Pulse(Engine::Vector2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
    // Rotates to −twistForce, swings between the two sides twistAmount times, and back to 0.
    void Twist(int twistAmount, float twistForce, float twistAnimDuration);

private:
    Engine::Routine Shaking(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    Engine::Routine Pulsing(Engine::Vector2 origScale, int pulseAmount, float pulseForce,
                            float pulseAnimDuration);
    Engine::Routine Twisting(int twistAmount, float twistForce, float twistAnimDuration);
    void Restart(Engine::RoutineId& running, Engine::Routine routine);

    Engine::RoutineId shake_, pulse_, twist_;
    Engine::Ref<Engine::CanvasGroup> cg_;
};

} // namespace Orsel
