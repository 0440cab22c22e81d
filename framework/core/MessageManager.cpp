#include "framework/core/MessageManager.h"

#include "engine/core/Log.h"

namespace Orsel {

MessageManager& MessageManager::main() {
    static MessageManager bus;
    return bus;
}

void MessageManager::AddObserver(const std::string& messageID, const MessageObserver& messageObserver) {
    auto found = observers.find(messageID);
    if (found != observers.end())
        found->second = found->second.Combine(messageObserver);
    else
        observers.emplace(messageID, Chain(messageObserver));
}

void MessageManager::RemoveObserver(const std::string& messageID, const MessageObserver& messageObserver) {
    auto found = observers.find(messageID);
    if (found == observers.end()) return;
    found->second = found->second.Remove(messageObserver);
}

void MessageManager::PostNotification(Message& message) {
    // Building the line costs an allocation; skip it when no sink wants information lines.
    const bool logging = Engine::Log::IsEnabled(Engine::LogLevel::Info);
    if (logging) {
        std::string line;
        line.reserve(40 + message.ID.size());
        line.append(PostingNotificationPrefix).append(message.ID).append(PostingNotificationSuffix);
        Engine::Log::Info(line);
    }
    auto found = observers.find(message.ID);
    if (found == observers.end() || found->second.Empty()) return;
    // A copy of the chain (one shared pointer): observers that add or remove during the post, or
    // post themselves and thereby grow the table, cannot disturb this delivery.
    const Chain chain = found->second;
    if (logging) Engine::Log::Info(NotificationPosted);
    chain(message);
}

void MessageManager::PostNotification(const std::string& messageID, Engine::Object* messageSender,
                                      std::shared_ptr<MessageData> messageData) {
    if (messageID.empty()) return;
    Message message;
    message.ID = messageID;
    message.data = std::move(messageData);
    message.sender = Engine::Ref<Engine::Object>(messageSender);
    PostNotification(message);
}

} // namespace Orsel
