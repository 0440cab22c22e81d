#pragma once
// A one-property tween of an interface element: it moves, scales, rotates, resizes, recolours or
// fades the element from a start value to an end value over a duration, with an easing style, an
// optional start delay, looping and self-removal. The creators attach (or reuse) the element's
// tween of a kind, so that one call sets up, say, a fade to opacity 0 over 0.3 seconds; the caller
// then plays it.
//
// States: idle, waiting for the start delay, playing; a run ends idle, repeats, reverses, or
// removes the tween. Time is the frame's real duration, so pop-ups also animate while the game is
// paused (time scale 0).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/ui/AnimationCurve.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Graphic;
class RectTransform;
} // namespace Engine

namespace Orsel {

class UIAnimation : public Engine::Component {
public:
    enum class Type {
        PositionX = 0,
        PositionY = 1,
        ScaleX = 2,
        ScaleY = 3,
        RotationZ = 4,
        Width = 5,
        Height = 6,
        Color = 7,
        Alpha = 8
    };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };
    using FinishedCallback = std::function<void(Engine::GameObject&)>;

    static constexpr const char* CanvasGroupNullLog = "Canvas Group Null: ";

    std::string id;
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;
    float startDelay = 0;
    bool startOnFirstFrame = false;
    bool useCurrentFrom = false;
    bool playOnStart = false;
    Engine::AnimationCurve animationCurve;
    float elapsedTime = 0;
    float fromValue = 0, toValue = 0;
    Engine::Color fromColor, toColor;
    bool destroyOnFinish = false;

    void Play();
    // The property keeps its current value.
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    bool IsDestroyed() const { return isDestroyed; }
    const FinishedCallback& OnAnimationFinished() const { return onAnimationFinished_; }
    void SetOnAnimationFinished(FinishedCallback callback) { onAnimationFinished_ = std::move(callback); }

    // The eased progress `time` seconds into a run: 1 for a tween of no duration.
    float EasedAt(float time) const;
    float ValueAt(float time) const;
    Engine::Color ColorAt(float time) const;

    // --- creators: the element's tween of the kind, configured and not played. The short form
    // starts from the element's value when played; the long form from `from`.
    static UIAnimation& PositionX(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& PositionX(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& PositionY(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& PositionY(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& ScaleX(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& ScaleX(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& ScaleY(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& ScaleY(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& RotationZ(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& RotationZ(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& Width(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& Width(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& Height(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& Height(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& Alpha(Engine::GameObject& target, float to, float duration);
    static UIAnimation& Alpha(Engine::GameObject& target, float from, float to, float duration);
    static UIAnimation& Color(Engine::Graphic& target, Engine::Color to, float duration);
    static UIAnimation& Color(Engine::Graphic& target, Engine::Color from, Engine::Color to, float duration);

    // --- groups on one object
    static void PlayAllById(Engine::GameObject& object, const std::string& id);
    static void StopAllById(Engine::GameObject& object, const std::string& id);
    static UIAnimation* GetAnimation(Engine::GameObject& object, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(Engine::GameObject& object, const std::string& id);
    static void DestroyAllAnimations(Engine::GameObject& object);

    void OnStart() override;
    void OnUpdate() override;

private:
    static UIAnimation& TweenOf(Engine::GameObject& object, Type type);
    static UIAnimation& Configure(UIAnimation& tween, bool hasFrom, float from, float to, float duration);
    bool Bind();
    float Current() const;
    void Write(float value);
    void Apply(float time);
    void Begin();
    void Finish();
    void Remove();
    Engine::Routine AfterDelay();

    bool isPlaying = false;
    bool isDestroyed = false;
    Engine::Ref<Engine::RectTransform> rectT;
    Engine::Ref<Engine::Graphic> graphic;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    bool canvasGroupAdded = false;
    FinishedCallback onAnimationFinished_;
    Engine::RoutineId delay_;
};

const char* ToString(UIAnimation::Type type);

} // namespace Orsel
