#pragma once
// The process-wide message bus. Observers run synchronously on the posting thread, in the order
// they registered. The bus takes no lock: it is used from the main thread only.
#include "engine/core/Delegate.h"
#include "framework/core/Message.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orsel {

class MessageManager {
public:
    static constexpr const char* PostingNotificationPrefix = "MessageManager:Posting Notification [";
    static constexpr const char* PostingNotificationSuffix = "]";
    static constexpr const char* NotificationPosted = "MessageManager:Notification posted!";

    // Created at first use, never replaced and never destroyed: owners of subscriptions that are
    // destroyed late at exit (statics, objects kept across scenes) still find it.
    static MessageManager& main();

    // No duplicate check: an observer added twice is called twice per post.
    void AddObserver(const std::string& messageID, const MessageObserver& messageObserver);
    // Takes out the last occurrence; unknown names and observers are ignored.
    void RemoveObserver(const std::string& messageID, const MessageObserver& messageObserver);

    // Takes out every observer of every name, as a fresh process would find the bus; for the
    // tests, between cases. Posts under way skip them from then on.
    void RemoveAllObservers();

    // An exception thrown by an observer ends the post and reaches the caller.
    void PostNotification(Message& message);
    // Absent or empty names are dropped without a word.
    void PostNotification(const std::string& messageID, Engine::Object* messageSender = nullptr,
                          std::shared_ptr<MessageData> messageData = nullptr);

    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

private:
    friend class MessageSubscription;
    using Chain = Engine::MulticastDelegate<void(Message&)>;
    class Delivery;
    struct Entry {
        Chain chain;
        // The chain's entries, so a post reaches them without going through the chain.
        std::span<const MessageObserver> observers;
    };
    // Looks names up by any string form without making a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    MessageManager() = default;
    // The entry of a name, or null when the name was never registered.
    Entry* Find(const std::string& messageID);
    Entry& FindOrAdd(const std::string& messageID);
    // Stores `next` as the chain of a name. While a post is under way the chain it replaces is
    // kept until the outermost post ends, since that post may be walking its entries.
    void Replace(Entry& entry, Chain next);
    // Delivers `message` under `messageID`, which equals the message's own name.
    void Deliver(Message& message, const std::string& messageID);
    // What the outermost post leaves behind when it ends.
    void EndPosts();
    // RemoveObserver for an owner that lets go of its observer (a distinct copy): posts under way
    // skip it from then on too, since its owner may be on its way out of memory.
    void Withdraw(const std::string& messageID, const MessageObserver& messageObserver);

    // The table: one entry per name that was ever registered. Entries are only ever emptied,
    // never erased, so a name keeps its entry (and its address) for good. Every add or remove
    // stores a new immutable chain, which is what lets a post run over a stable chain while its
    // observers subscribe and unsubscribe. The standard table: the game posts a few messages a
    // minute (three in two levels of autoplay, none in twenty seconds of menu), so a table of
    // the bus's own would not pay for its code.
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> table_;
    // Posts under way (nested posts count each) and the chains replaced meanwhile. Keeping the
    // replaced chains here, rather than a reference count taken by every post, is what spares the
    // post path its atomic increments; the bus is used from the main thread only.
    int posting_ = 0;
    std::vector<Chain> retired_;
    // Observers withdrawn by their owners while posts were under way; those posts skip them.
    std::vector<MessageObserver> withdrawn_;
    // The messages of the three-argument form, one per level of nesting, and the levels in use.
    std::vector<std::unique_ptr<Message>> messages_;
    std::size_t building_ = 0;
};

} // namespace Orsel
