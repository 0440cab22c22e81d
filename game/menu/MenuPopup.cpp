#include "game/menu/MenuPopup.h"

#include "engine/core/World.h"
#include "framework/ui/UIAnimation.h"

Engine::AnimationCurve MenuPopup::GrowCurve() {
    return Engine::AnimationCurve{{0, 0}, {0.7f, 1.08f}, {1, 1}};
}

bool MenuPopup::Open() {
    if (state() == State::Hidding) {
        // A message right after the last one was dismissed: the fade-out gives way to the new one.
        Orsel::UIAnimation::DestroyAllAnimations(gameObject());
        Initialize();
    }
    return Show();
}

void MenuPopup::OnHidden() {
    if (destroyWhenHidden) gameObject().world().Destroy(&gameObject());
}
