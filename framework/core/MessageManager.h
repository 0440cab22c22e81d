#pragma once
// The process-wide message bus. Observers run synchronously on the posting thread, in the order
// they registered. The bus takes no lock: it is used from the main thread only.
#include "engine/core/Delegate.h"
#include "framework/core/Message.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Orsel {

using MessageObserver = Engine::Delegate<void(Message&)>;

class MessageManager {
public:
    static constexpr const char* PostingNotificationPrefix = "MessageManager:Posting Notification [";
    static constexpr const char* PostingNotificationSuffix = "]";
    static constexpr const char* NotificationPosted = "MessageManager:Notification posted!";

    // Created at first use and never replaced.
    static MessageManager& main();

    // No duplicate check: an observer added twice is called twice per post.
    void AddObserver(const std::string& messageID, const MessageObserver& messageObserver);
    // Takes out the last occurrence; unknown names and observers are ignored.
    void RemoveObserver(const std::string& messageID, const MessageObserver& messageObserver);

    // An exception thrown by an observer ends the post and reaches the caller.
    void PostNotification(Message& message);
    // Absent or empty names are dropped without a word.
    void PostNotification(const std::string& messageID, Engine::Object* messageSender = nullptr,
                          std::shared_ptr<MessageData> messageData = nullptr);

    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

private:
    MessageManager() = default;

    using Chain = Engine::MulticastDelegate<void(Message&)>;
    // Entries are only ever emptied, never erased, so a name keeps its slot for good. Every add or
    // remove stores a new immutable chain, which is what lets a post run over a stable chain
    // while its observers subscribe and unsubscribe.
    std::unordered_map<std::string, Chain> observers;
};

} // namespace Orsel
