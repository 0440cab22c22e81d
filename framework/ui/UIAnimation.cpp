/*
 * Runs tweens that write one property of an element each frame. A creator finds or attaches the
 * tween of a kind through TweenOf and fills it in through Configure; Play then binds the component
 * to be written, fixes the start value and begins at once or after the delay. From there OnUpdate
 * adds up real time and passes it through the easing to the property until the duration is
 * reached, and Finish loops, or removes the tween and calls back. The isDestroyed flag takes a
 * removed tween out of play at once, before the world's own destruction matters.
 */
#include "framework/ui/UIAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Utilities.h"

#include <algorithm>

namespace Orsel {

using Type = UIAnimation::Type;

const char* ToString(Type type) {
    switch (type) {
    case Type::PositionX:
        return "PositionX";
    case Type::PositionY:
        return "PositionY";
    case Type::ScaleX:
        return "ScaleX";
    case Type::ScaleY:
        return "ScaleY";
    case Type::RotationZ:
        return "RotationZ";
    case Type::Width:
        return "Width";
    case Type::Height:
        return "Height";
    case Type::Color:
        return "Color";
    case Type::Alpha:
        return "Alpha";
    }
    // Reached for a value outside the enumeration, for example one cast from a bad number.
    return "Unknown";
}

namespace {
bool NeedsRect(Type type) {
    return type == Type::PositionX || type == Type::PositionY || type == Type::Width || type == Type::Height;
}
} // namespace

// --- playing

void UIAnimation::Play() {
    if (isDestroyed || !Bind()) return;
    // The start value is read at Play and not when the tween is configured, so changes made to the
    // element in between are respected.
    if (useCurrentFrom) {
        if (type == Type::Color)
            fromColor = graphic->color;
        else
            fromValue = Current();
    }
    // Shows the start value now, so the element is not seen at its old value until the first
    // update or throughout the start delay.
    if (startOnFirstFrame) Apply(0);
    // Playing again during the delay restarts the wait; two pending routines would begin the run
    // twice.
    if (delay_) StopRoutine(delay_);
    delay_ = {};
    if (startDelay > 0) {
        // A run already under way must not go on writing while the new one waits.
        isPlaying = false;
        delay_ = StartRoutine(AfterDelay());
    } else {
        Begin();
    }
}

void UIAnimation::Begin() {
    elapsedTime = 0;
    isPlaying = true;
}

Engine::Routine UIAnimation::AfterDelay() {
    co_await Engine::WaitRealSeconds{startDelay};
    // Cleared before the run begins, so that a later Play or Stop does not try to stop a routine
    // that has done its work.
    delay_ = {};
    Begin();
}

void UIAnimation::Stop() {
    isPlaying = false;
    if (delay_) StopRoutine(delay_);
    delay_ = {};
}

// Looks up the component that the type writes to, on every Play. False, with an error logged, when
// a required one is missing; a missing CanvasGroup is added instead. Scale and rotation can do
// without a RectTransform, so they do not fail here.
bool UIAnimation::Bind() {
    const char* missing = nullptr;
    if (NeedsRect(type)) {
        rectT = GetComponent<Engine::RectTransform>();
        if (!rectT) missing = "RectTransform";
    } else if (type == Type::Color) {
        graphic = GetComponent<Engine::Graphic>();
        if (!graphic) missing = "Graphic";
    } else if (type == Type::Alpha) {
        canvasGroup = GetComponent<Engine::CanvasGroup>();
        if (!canvasGroup) {
            // Added for the fade only: it lets touches through, as the element did without it.
            auto& added = gameObject().AddComponent<Engine::CanvasGroup>();
            added.blocksRaycasts = false;
            canvasGroup = &added;
            // Remembered so that Remove takes the added group away with the tween.
            canvasGroupAdded = true;
        }
    } else {
        rectT = GetComponent<Engine::RectTransform>(); // rotation lives there when there is one
    }
    if (!missing) return true;
    Engine::Log::Error(std::string("UIAnimation ") + ToString(type) + " on " + gameObject().Name() + ": no " +
                           missing + " to animate",
                       this);
    return false;
}

void UIAnimation::OnStart() {
    if (playOnStart) Play();
}

void UIAnimation::OnUpdate() {
    // Remove leaves a pending start delay alone, and its Begin would set isPlaying again; the
    // second test keeps a removed tween from writing.
    if (!isPlaying || isDestroyed) return;
    elapsedTime += Engine::Time::unscaledDeltaTime();
    // Written before the end is tested, so the last frame lands on the end of the easing: with
    // duration 0.3 and 0.31 seconds elapsed, progress is capped at 1.
    Apply(elapsedTime);
    if (elapsedTime >= duration) Finish();
}

// Ends a run. Looping tweens return early, so they neither remove themselves nor call the finished
// callback; each new run goes through Play and waits for startDelay again.
void UIAnimation::Finish() {
    isPlaying = false;
    switch (loopType) {
    case LoopType::Repeat:
        Play();
        return;
    case LoopType::Reverse:
        // The ends are now known and swapped, so a tween from 0 to 1 next runs from 1 to 0;
        // reading the current value again would overwrite the swapped start.
        useCurrentFrom = false;
        Utilities::SwapValue(fromValue, toValue);
        Utilities::SwapValue(fromColor, toColor);
        Play();
        return;
    case LoopType::None:
        break;
    }
    // Marks the tween as destroyed before the callback runs, so a creator called from there
    // attaches a fresh tween rather than reusing this one.
    if (destroyOnFinish) Remove();
    // The callback may reconfigure or play this very tween; it is taken out first.
    if (onAnimationFinished_) {
        const FinishedCallback callback = onAnimationFinished_;
        callback(gameObject());
    }
}

// Safe to repeat: a second call returns at the flag. The finished callback is not called from
// here.
void UIAnimation::Remove() {
    if (isDestroyed) return;
    isDestroyed = true;
    isPlaying = false;
    auto& world = gameObject().world();
    if (canvasGroupAdded && canvasGroup) world.Destroy(canvasGroup.Get());
    world.Destroy(this);
}

// --- values

float UIAnimation::EasedAt(float time) const {
    // Time past the end counts as the end: with duration 0.5, time 0.25 gives 0.5 and time 0.7
    // gives 1. The test for a positive duration also avoids a division by zero.
    const float t = duration > 0 ? std::min(time, duration) / duration : 1.0f;
    switch (style) {
    case Style::Linear:
        return t;
    case Style::EaseIn:
        return Utilities::EaseIn(t);
    case Style::EaseOut:
        return Utilities::EaseOut(t);
    case Style::Custom:
        return animationCurve.Evaluate(t);
    }
    return t;
}

// Not clamped, so a custom curve may overshoot: from 0 to 10, a curve value of 1.1 gives 11.
float UIAnimation::ValueAt(float time) const { return fromValue + (toValue - fromValue) * EasedAt(time); }

Engine::Color UIAnimation::ColorAt(float time) const {
    // Clamped, unlike plain values, so an overshooting curve cannot push a channel beyond the two
    // end colours.
    const float t = std::clamp(EasedAt(time), 0.0f, 1.0f);
    return {fromColor.r + (toColor.r - fromColor.r) * t, fromColor.g + (toColor.g - fromColor.g) * t,
            fromColor.b + (toColor.b - fromColor.b) * t, fromColor.a + (toColor.a - fromColor.a) * t};
}

// Reads the property that Write sets; the two must agree on where each type lives, or a tween
// starting from the current value would jump.
float UIAnimation::Current() const {
    const Engine::Transform& transform = gameObject().transform;
    switch (type) {
    case Type::PositionX:
        return rectT ? rectT->anchoredPosition.x : 0;
    case Type::PositionY:
        return rectT ? rectT->anchoredPosition.y : 0;
    case Type::Width:
        return rectT ? rectT->sizeDelta.x : 0;
    case Type::Height:
        return rectT ? rectT->sizeDelta.y : 0;
    case Type::ScaleX:
        return transform.localScale.x;
    case Type::ScaleY:
        return transform.localScale.y;
    case Type::RotationZ:
        return rectT ? rectT->rotation : transform.localEulerAngles.z;
    case Type::Alpha:
        return canvasGroup ? canvasGroup->alpha : 0;
    case Type::Color:
        // Colours do not fit in one float; Play and Apply handle them directly on the graphic.
        return 0;
    }
    return 0;
}

void UIAnimation::Write(float value) {
    Engine::Transform& transform = gameObject().transform;
    switch (type) {
    case Type::PositionX:
        if (rectT) rectT->anchoredPosition.x = value;
        break;
    case Type::PositionY:
        if (rectT) rectT->anchoredPosition.y = value;
        break;
    case Type::Width:
        if (rectT) rectT->sizeDelta.x = value;
        break;
    case Type::Height:
        if (rectT) rectT->sizeDelta.y = value;
        break;
    case Type::ScaleX:
        transform.localScale.x = value;
        break;
    case Type::ScaleY:
        transform.localScale.y = value;
        break;
    case Type::RotationZ:
        if (rectT)
            rectT->rotation = value;
        else
            transform.localEulerAngles.z = value;
        break;
    case Type::Alpha:
        if (canvasGroup)
            canvasGroup->alpha = value;
        else
            Engine::Log::Error(CanvasGroupNullLog + gameObject().Name(), this);
        break;
    case Type::Color:
        break;
    }
}

void UIAnimation::Apply(float time) {
    if (type == Type::Color) {
        if (graphic) graphic->color = ColorAt(time);
        return;
    }
    Write(ValueAt(time));
}

// --- creators

UIAnimation& UIAnimation::TweenOf(Engine::GameObject& object, Type type) {
    // One live tween per type and object: a new fade takes over the old one, so two never fight
    // over the same property. ScaleX and ScaleY are separate types and can run side by side.
    for (UIAnimation* tween : object.GetComponents<UIAnimation>())
        if (!tween->isDestroyed && tween->type == type) return *tween;
    auto& tween = object.AddComponent<UIAnimation>();
    tween.type = type;
    return tween;
}

// Sets the range, the duration and the self-removal, and nothing else. A reused tween keeps its
// style, delay, loop type and finished callback from before, so a caller that depends on those
// must set them.
UIAnimation& UIAnimation::Configure(UIAnimation& tween, bool hasFrom, float from, float to, float duration) {
    tween.useCurrentFrom = !hasFrom;
    // Without a given start, fromValue is left alone because Play replaces it.
    if (hasFrom) tween.fromValue = from;
    tween.toValue = to;
    tween.duration = duration;
    tween.destroyOnFinish = true;
    return tween;
}

// Defines the short and the long creator of one kind. The argument serves both as method name and
// as enumerator, so the two must be spelled alike.
#define ORSEL_RECT_CREATORS(Name)                                                                            \
    UIAnimation& UIAnimation::Name(Engine::RectTransform& target, float to, float duration) {                \
        return Configure(TweenOf(target.gameObject(), Type::Name), false, 0, to, duration);                  \
    }                                                                                                        \
    UIAnimation& UIAnimation::Name(Engine::RectTransform& target, float from, float to, float duration) {    \
        return Configure(TweenOf(target.gameObject(), Type::Name), true, from, to, duration);                \
    }
ORSEL_RECT_CREATORS(PositionX)
ORSEL_RECT_CREATORS(PositionY)
ORSEL_RECT_CREATORS(ScaleX)
ORSEL_RECT_CREATORS(ScaleY)
ORSEL_RECT_CREATORS(RotationZ)
ORSEL_RECT_CREATORS(Width)
ORSEL_RECT_CREATORS(Height)
#undef ORSEL_RECT_CREATORS

UIAnimation& UIAnimation::Alpha(Engine::GameObject& target, float to, float duration) {
    return Configure(TweenOf(target, Type::Alpha), false, 0, to, duration);
}
UIAnimation& UIAnimation::Alpha(Engine::GameObject& target, float from, float to, float duration) {
    return Configure(TweenOf(target, Type::Alpha), true, from, to, duration);
}

UIAnimation& UIAnimation::Color(Engine::Graphic& target, Engine::Color to, float duration) {
    // The zeros are unused, since a colour tween reads fromColor and toColor; the start colour is
    // taken from the graphic at Play.
    UIAnimation& tween = Configure(TweenOf(target.gameObject(), Type::Color), false, 0, 0, duration);
    tween.toColor = to;
    return tween;
}
UIAnimation& UIAnimation::Color(Engine::Graphic& target, Engine::Color from, Engine::Color to,
                                float duration) {
    UIAnimation& tween = Configure(TweenOf(target.gameObject(), Type::Color), true, 0, 0, duration);
    tween.fromColor = from;
    tween.toColor = to;
    return tween;
}

// --- groups

void UIAnimation::PlayAllById(Engine::GameObject& object, const std::string& id) {
    // The matching tweens are gathered into a list of their own first, so a CanvasGroup added by
    // Play does not disturb the loop.
    for (UIAnimation* tween : GetAnimationsById(object, id))
        tween->Play();
}
void UIAnimation::StopAllById(Engine::GameObject& object, const std::string& id) {
    for (UIAnimation* tween : GetAnimationsById(object, id))
        tween->Stop();
}
// Attaches nothing and gives null when the object has no tween of the type. Unlike TweenOf it does
// not skip removed tweens, which IsDestroyed tells apart.
UIAnimation* UIAnimation::GetAnimation(Engine::GameObject& object, Type type) {
    for (UIAnimation* tween : object.GetComponents<UIAnimation>())
        if (tween->type == type) return tween;
    return nullptr;
}
std::vector<UIAnimation*> UIAnimation::GetAnimationsById(Engine::GameObject& object, const std::string& id) {
    std::vector<UIAnimation*> found;
    for (UIAnimation* tween : object.GetComponents<UIAnimation>())
        if (tween->id == id) found.push_back(tween);
    return found;
}
// Ends the object's tweens of every type without their finished callbacks, so a caller waiting for
// one must move its own state on, as Popup::Hide does.
void UIAnimation::DestroyAllAnimations(Engine::GameObject& object) {
    for (UIAnimation* tween : object.GetComponents<UIAnimation>())
        tween->Remove();
}

} // namespace Orsel
