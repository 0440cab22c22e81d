/*
 * Plays short tween effects on one interface element from coroutines. Each public effect call
 * builds its routine and passes it to Restart, which replaces the routine whose id that effect
 * keeps. The routines start tweens and wait out their lengths in real seconds, so the waits alone
 * put the steps in order. Shake, pulse and twist keep separate ids and drive position, scale and
 * rotation, so different effects can overlap on one element.
 */
#include "framework/ui/UIComponent.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIAnimation.h"

namespace Orsel {

Engine::RectTransform* UIComponent::RectT() const { return GetComponent<Engine::RectTransform>(); }

Engine::CanvasGroup& UIComponent::CG() {
    // The component is looked up once and kept; one is added only if the lookup finds none, so the
    // reference returned is to a real component.
    if (!cg_) cg_ = GetComponent<Engine::CanvasGroup>();
    if (!cg_) cg_ = &gameObject().AddComponent<Engine::CanvasGroup>();
    return *cg_;
}

void UIComponent::Restart(Engine::RoutineId& running, Engine::Routine routine) {
    // The old routine must stop before its id is overwritten: afterwards nothing could stop it,
    // and two loops would drive the same property.
    if (running) StopRoutine(running);
    running = StartRoutine(std::move(routine));
}

void UIComponent::Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration) {
    Restart(shake_, Shaking(origX, shakeAmount, shakeForce, shakeAnimDuration));
}
void UIComponent::Pulse(Engine::Vector2 origScale, int pulseAmount, float pulseForce,
                        float pulseAnimDuration) {
    Restart(pulse_, Pulsing(origScale, pulseAmount, pulseForce, pulseAnimDuration));
}
void UIComponent::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
    Restart(twist_, Twisting(twistAmount, twistForce, twistAnimDuration));
}

Engine::Routine UIComponent::Shaking(float origX, int shakeAmount, float shakeForce,
                                     float shakeAnimDuration) {
    Engine::RectTransform* rect = RectT();
    if (!rect) {
        Engine::Log::Error("UIComponent: " + gameObject().Name() + " has no RectTransform to shake", this);
        co_return;
    }
    for (int i = 0; i < shakeAmount; ++i) {
        // With origX 100, shakeForce 10 and three steps the targets are 90, 110, 90, and the tween
        // after the loop returns to 100.
        UIAnimation::PositionX(*rect, i % 2 == 0 ? origX - shakeForce : origX + shakeForce, shakeAnimDuration)
            .Play();
        co_await Engine::WaitRealSeconds{shakeAnimDuration};
    }
    UIAnimation::PositionX(*rect, origX, shakeAnimDuration).Play();
    shake_ = {};
}

Engine::Routine UIComponent::Pulsing(Engine::Vector2 origScale, int pulseAmount, float pulseForce,
                                     float pulseAnimDuration) {
    Engine::RectTransform* rect = RectT();
    if (!rect) {
        Engine::Log::Error("UIComponent: " + gameObject().Name() + " has no RectTransform to pulse", this);
        co_return;
    }
    // A pulse is two halves, so three pulses of 0.4 seconds make six waits of 0.2. pulseForce is a
    // factor, not an offset: scale 2 with force 1.5 peaks at 3.
    const float half = pulseAnimDuration * 0.5f;
    for (int i = 0; i < pulseAmount; ++i) {
        UIAnimation::ScaleX(*rect, origScale.x * pulseForce, half).Play();
        UIAnimation::ScaleY(*rect, origScale.y * pulseForce, half).Play();
        co_await Engine::WaitRealSeconds{half};
        UIAnimation::ScaleX(*rect, origScale.x, half).Play();
        UIAnimation::ScaleY(*rect, origScale.y, half).Play();
        co_await Engine::WaitRealSeconds{half};
    }
    pulse_ = {};
}

Engine::Routine UIComponent::Twisting(int twistAmount, float twistForce, float twistAnimDuration) {
    Engine::RectTransform* rect = RectT();
    if (!rect) {
        Engine::Log::Error("UIComponent: " + gameObject().Name() + " has no RectTransform to twist", this);
        co_return;
    }
    UIAnimation::RotationZ(*rect, 0, -twistForce, twistAnimDuration).Play();
    co_await Engine::WaitRealSeconds{twistAnimDuration};
    for (int i = 0; i < twistAmount; ++i) {
        // Each swing starts where the last one ended: with force 15 and two swings, -15 to 15,
        // then 15 to -15, and the return starts from -15.
        const float from = i % 2 == 0 ? -twistForce : twistForce;
        UIAnimation::RotationZ(*rect, from, -from, twistAnimDuration).Play();
        co_await Engine::WaitRealSeconds{twistAnimDuration};
    }
    // With no swings the way back still starts from the positive side.
    const float last = twistAmount == 0 || (twistAmount - 1) % 2 == 0 ? twistForce : -twistForce;
    UIAnimation::RotationZ(*rect, last, 0, twistAnimDuration).Play();
    twist_ = {};
}

} // namespace Orsel
