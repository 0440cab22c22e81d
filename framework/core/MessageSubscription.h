#pragma once
// Owns one observer on the bus: adds it when subscribed and removes exactly that observer when
// reset, re-subscribed, assigned over or destroyed, so that no component pairs AddObserver and
// RemoveObserver by hand or tracks them with a flag.
//
// Once its owner lets go the observer is never called again, not even by a post that is already
// under way (where a plain RemoveObserver would leave it in that post's chain): the owner may be
// on its way out of memory. The bus underneath keeps its own rules (duplicates allowed, the last
// occurrence removed, every post over a stable chain).
#include "framework/core/Message.h"

#include <string>

namespace Orsel {

class MessageSubscription {
public:
    MessageSubscription() = default;
    // Subscribes at once; an empty observer (bound to no target) subscribes nothing.
    MessageSubscription(std::string messageID, const MessageObserver& messageObserver);
    ~MessageSubscription();

    // The observer moves with its owner; the one moved from owns nothing.
    MessageSubscription(MessageSubscription&& other) noexcept;
    MessageSubscription& operator=(MessageSubscription&& other) noexcept;
    MessageSubscription(const MessageSubscription&) = delete;
    MessageSubscription& operator=(const MessageSubscription&) = delete;

    // Lets go of the current observer first, so the new one is added at the end of its chain.
    void Subscribe(std::string messageID, const MessageObserver& messageObserver);
    void Reset() noexcept;

    bool Subscribed() const { return static_cast<bool>(observer_); }
    // The name of the current subscription; empty when there is none.
    const std::string& MessageID() const { return messageID_; }

private:
    std::string messageID_;
    // The distinct copy that is on the bus; empty when there is none.
    MessageObserver observer_;
};

} // namespace Orsel
