/*
 * Ties an observer's stay on the bus to this object: Subscribe registers a distinct copy, Reset
 * withdraws it, and a move hands over name and copy without touching the bus, so the observer
 * keeps its place in the chain.
 */
#include "framework/core/MessageSubscription.h"

#include "framework/core/MessageManager.h"

#include <utility>

namespace Orsel {

MessageSubscription::MessageSubscription(std::string messageID, const MessageObserver& messageObserver) {
    Subscribe(std::move(messageID), messageObserver);
}

MessageSubscription::~MessageSubscription() { Reset(); }

MessageSubscription::MessageSubscription(MessageSubscription&& other) noexcept
    : messageID_(std::move(other.messageID_)), observer_(std::exchange(other.observer_, MessageObserver())) {
    other.messageID_.clear();
}

MessageSubscription& MessageSubscription::operator=(MessageSubscription&& other) noexcept {
    if (this == &other) return *this;
    // The observer held so far must leave the bus before its name and copy are overwritten, or
    // nothing could withdraw it later.
    Reset();
    messageID_ = std::move(other.messageID_);
    observer_ = std::exchange(other.observer_, MessageObserver());
    other.messageID_.clear();
    return *this;
}

void MessageSubscription::Subscribe(std::string messageID, const MessageObserver& messageObserver) {
    Reset();
    if (!messageObserver) return;
    auto distinct = messageObserver.Distinct();
    // The members are set only after the bus has accepted the observer; if adding throws, this
    // object stays unsubscribed.
    MessageManager::main().AddObserver(messageID, distinct);
    messageID_ = std::move(messageID);
    observer_ = std::move(distinct);
}

void MessageSubscription::Reset() noexcept {
    if (!observer_) return;
    MessageManager::main().Withdraw(messageID_, observer_);
    messageID_.clear();
    observer_ = MessageObserver();
}

} // namespace Orsel
