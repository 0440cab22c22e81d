#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// Click listeners of a button, in registration order.
class ClickEvent {
public:
    using Listener = Delegate<void()>;
    void AddListener(const Listener& listener) { chain_ = chain_.Combine(listener); }
    void RemoveListener(const Listener& listener) { chain_ = chain_.Remove(listener); }
    void RemoveAllListeners() { chain_ = {}; }
    std::size_t ListenerCount() const { return chain_.Size(); }
    void Invoke() const { chain_(); }

private:
    MulticastDelegate<void()> chain_;
};

// Clicked by a tap routed through the pointer events (engine/ui/PointerRouter.h), or by Press.
class Button : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    ClickEvent onClick;
    // Interactable, active and enabled, and no parent group forbids interaction.
    bool IsInteractable() const;
    // A player's tap: calls the listeners when the button can be pressed; returns whether it did.
    bool Press();
    void OnPointerClick(const PointerData& pointer) override;
};

} // namespace Engine
