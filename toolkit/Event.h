#pragma once
// An event in the style of the engine's delegates: handlers subscribe and unsubscribe by identity
// (the same target and method, or the same delegate object), a handler bound to an engine object
// is skipped once that object is destroyed, and an event raised while a handler unsubscribes
// still calls the handlers it had when it was raised.
#include "engine/core/Delegate.h"

namespace Toolkit {

// The arguments of an event that carries nothing but its sender.
struct EventArgs {};

template <class... Args> class Event {
public:
    using Handler = Engine::Delegate<void(Args...)>;

    // A handler that is already subscribed is not added twice.
    void Subscribe(const Handler& handler) {
        if (handler && !chain_.Contains(handler)) chain_ = chain_.Combine(handler);
    }
    void Unsubscribe(const Handler& handler) { chain_ = chain_.Remove(handler); }
    bool IsSubscribed(const Handler& handler) const { return chain_.Contains(handler); }
    std::size_t SubscriberCount() const { return chain_.Size(); }

    // Raised by the owner.
    void Invoke(Args... args) const { chain_(args...); }

private:
    Engine::MulticastDelegate<void(Args...)> chain_;
};

} // namespace Toolkit
