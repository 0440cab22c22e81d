#include "framework/core/MessageManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace Orsel {

// Counts one post under way; the last one to end lets go of the chains replaced meanwhile,
// also when an observer's exception ends the post.
class MessageManager::Delivery {
public:
    explicit Delivery(MessageManager& bus) : bus_(bus) { ++bus_.posting_; }
    ~Delivery() {
        if (--bus_.posting_ == 0 && (!bus_.withdrawn_.empty() || !bus_.retired_.empty())) bus_.EndPosts();
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

private:
    MessageManager& bus_;
};

MessageManager& MessageManager::main() {
    static MessageManager& bus = *new MessageManager;
    return bus;
}

void MessageManager::Replace(Entry& entry, Chain next) {
    if (posting_ > 0) retired_.push_back(std::move(entry.chain));
    entry.chain = std::move(next);
    entry.observers = entry.chain.Entries();
}

void MessageManager::EndPosts() {
    withdrawn_.clear();
    // Moved out first: an observer's destructor that touches the bus finds it consistent.
    const auto released = std::move(retired_);
    retired_.clear();
}

MessageManager::Entry* MessageManager::Find(const std::string& messageID) {
    const auto it = table_.find(std::string_view(messageID));
    return it == table_.end() ? nullptr : &it->second;
}

MessageManager::Entry& MessageManager::FindOrAdd(const std::string& messageID) {
    return table_.try_emplace(messageID).first->second;
}

void MessageManager::AddObserver(const std::string& messageID, const MessageObserver& messageObserver) {
    Entry& entry = FindOrAdd(messageID);
    Replace(entry, entry.chain.Combine(messageObserver));
}

void MessageManager::RemoveObserver(const std::string& messageID, const MessageObserver& messageObserver) {
    if (Entry* entry = Find(messageID)) Replace(*entry, entry->chain.Remove(messageObserver));
}

void MessageManager::Withdraw(const std::string& messageID, const MessageObserver& messageObserver) {
    RemoveObserver(messageID, messageObserver);
    if (posting_ > 0) withdrawn_.push_back(messageObserver);
}

void MessageManager::RemoveAllObservers() {
    for (auto& [name, entry] : table_) {
        if (posting_ > 0)
            for (const auto& observer : entry.observers)
                withdrawn_.push_back(observer);
        Replace(entry, Chain{});
    }
}

void MessageManager::PostNotification(Message& message) { Deliver(message, message.ID); }

void MessageManager::Deliver(Message& message, const std::string& messageID) {
    // Building the line costs an allocation; skip it when no sink wants information lines.
    const bool logging = Engine::Log::IsEnabled(Engine::LogLevel::Info);
    if (logging) {
        std::string line;
        line.reserve(40 + messageID.size());
        line.append(PostingNotificationPrefix).append(messageID).append(PostingNotificationSuffix);
        Engine::Log::Info(line);
    }
    const Entry* entry = Find(messageID);
    if (!entry || entry->observers.empty()) return;
    if (logging) Engine::Log::Info(NotificationPosted);
    // The entries as stored now. Observers that add or remove during the post replace the chain
    // of the name, but the entries walked here stay alive in `retired_` until the post ends.
    // Observers withdrawn by their owners are rare, so the list is looked at only when not empty.
    const auto observers = entry->observers;
    const Delivery delivery(*this);
    for (const auto& observer : observers) {
        if (!withdrawn_.empty() &&
            std::find(withdrawn_.begin(), withdrawn_.end(), observer) != withdrawn_.end())
            continue;
        observer(message);
    }
}

void MessageManager::PostNotification(const std::string& messageID, Engine::Object* messageSender,
                                      std::shared_ptr<MessageData> messageData) {
    if (messageID.empty()) return;
    // One message per level of nesting, kept between posts: assigning a name reuses the buffer of
    // the last one, so that posting a name longer than the short-string buffer (most are) does
    // not allocate. Payload and sender are let go as soon as the post ends, thrown or not.
    if (messages_.size() <= building_) messages_.push_back(std::make_unique<Message>());
    Message& message = *messages_[building_];
    struct Level {
        MessageManager& bus;
        Message& message;
        ~Level() {
            --bus.building_;
            message.data.reset();
            message.sender = Engine::Ref<Engine::Object>();
        }
    } level{*this, message};
    ++building_;
    message.ID.assign(messageID);
    message.data = std::move(messageData);
    message.sender = Engine::Ref<Engine::Object>(messageSender);
    // Looked up by the caller's name, equal to the message's: reading the copy just written
    // would stall on its stores.
    Deliver(message, messageID);
}

} // namespace Orsel
