/*
 * Drives a panel through showing and hiding by attaching tweens to it and moving the state on when
 * they finish. Show activates the object and starts a fade, plus two scale tweens when there is a
 * content container; Hide cuts short a show in progress, fades out and reports the outcome.
 * Initialize must run first, since a new panel starts as Shown and Show goes ahead only from
 * Hidden.
 */
#include "framework/ui/Popup.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIAnimation.h"

namespace Orsel {

void Popup::Initialize() {
    gameObject().SetActive(false);
    CG().alpha = 0;
    state_ = State::Hidden;
}

bool Popup::Show() { return Show({}, nullptr); }

bool Popup::Show(const std::vector<std::any>& inData, PopupClosed closed) {
    callback = std::move(closed);
    if (state_ != State::Hidden) return false;
    state_ = State::Showing;
    gameObject().SetActive(true);
    CG().interactable = true;
    CG().blocksRaycasts = true;

    UIAnimation& fade = UIAnimation::Alpha(gameObject(), 0, 1, animDuration);
    fade.style = UIAnimation::Style::EaseOut;
    // Writes opacity 0 as soon as the tween plays, or 1 when animDuration is 0, as a tween of no
    // duration is already at its end.
    fade.startOnFirstFrame = true;
    const Engine::Ref<Popup> self(this);
    if (animContainer) {
        fade.Play();
        ShowContainerAxis(false);
        ShowContainerAxis(true);
    } else {
        // Nothing scales up: the panel is shown once it has faded in.
        fade.SetOnAnimationFinished([self](Engine::GameObject&) {
            if (self && self->state_ == State::Showing) self->state_ = State::Shown;
        });
        fade.Play();
    }
    OnShowing(inData);
    return true;
}

void Popup::ShowContainerAxis(bool vertical) {
    Engine::RectTransform& container = *animContainer;
    UIAnimation& scale = vertical ? UIAnimation::ScaleY(container, 0, 1, animDuration)
                                  : UIAnimation::ScaleX(container, 0, 1, animDuration);
    scale.style = UIAnimation::Style::Custom;
    scale.animationCurve = animCurve;
    scale.startOnFirstFrame = true;
    // Both axes run for the same time, so the vertical one alone reports the end of the show.
    if (vertical) {
        const Engine::Ref<Popup> self(this);
        scale.SetOnAnimationFinished([self](Engine::GameObject&) {
            if (self && self->state_ == State::Showing) self->state_ = State::Shown;
        });
    }
    scale.Play();
}

void Popup::Hide(bool cancelled) { Hide(cancelled, {}); }

void Popup::Hide(bool cancelled, const std::vector<std::any>& outData) {
    if (state_ == State::Hidden || state_ == State::Hidding) return;
    if (state_ == State::Showing) {
        // Without this the content would go on scaling up while the panel fades out.
        UIAnimation::DestroyAllAnimations(gameObject());
        if (animContainer) UIAnimation::DestroyAllAnimations(animContainer->gameObject());
    }
    state_ = State::Hidding;
    // On its way out the panel neither takes taps nor keeps them from what lies under it.
    CG().interactable = false;
    CG().blocksRaycasts = false;

    UIAnimation& fade = UIAnimation::Alpha(gameObject(), 1, 0, animDuration);
    fade.style = UIAnimation::Style::EaseOut;
    fade.startOnFirstFrame = true;
    const Engine::Ref<Popup> self(this);
    fade.SetOnAnimationFinished([self](Engine::GameObject& object) {
        if (!self || self->state_ != State::Hidding) return;
        self->state_ = State::Hidden;
        object.SetActive(false);
        self->OnHidden();
    });
    fade.Play();
    if (callback) {
        // Show stores its new callback before it tests the state, so calling the member itself
        // could replace the function while it runs.
        const PopupClosed closed = callback; // the callback may show the panel again
        closed(cancelled, outData);
    }
    OnHiding();
}

void Popup::OnShowing(const std::vector<std::any>&) {}

void Popup::OnHiding() { gameObject().world().Destroy(&gameObject()); }

} // namespace Orsel
