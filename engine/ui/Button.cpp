/*
 * A routed tap and a direct Press go through the same check before the listeners run.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Starts at the button's own object, so a group there counts too.
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
    return true;
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerData&) { Press(); }

} // namespace Engine
