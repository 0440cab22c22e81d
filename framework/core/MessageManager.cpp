#include "framework/core/MessageManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

namespace {

std::uint64_t Word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Names are a few dozen characters: compared and hashed word by word, inline, which costs less
// than a call into the C library for either.
bool SameName(const std::string& a, const std::string& b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (size < 8) return std::char_traits<char>::compare(x, y, size) == 0;
    // Whole words, then the last word (which may overlap the one before it).
    for (std::size_t i = 0; i + 8 < size; i += 8)
        if (Word(x + i) != Word(y + i)) return false;
    return Word(x + size - 8) == Word(y + size - 8);
}

// The length and three words (first, middle, last), mixed independently of each other so that
// hashing a name takes a few cycles whatever its length: names of one manager share their first
// word and differ towards the end. Names that still collide only cost a second probe.
std::size_t NameHash(const std::string& name) {
    const std::size_t size = name.size();
    const char* at = name.data();
    if (size < 8) {
        std::uint64_t word = size;
        for (std::size_t i = 0; i < size; ++i)
            word = word << 8 | static_cast<unsigned char>(at[i]);
        word *= 0x9E3779B97F4A7C15ull;
        return word ^ word >> 29;
    }
    const std::uint64_t h = (Word(at) * 0x9E3779B97F4A7C15ull) ^
                            (Word(at + size / 2 - 4) * 0xBF58476D1CE4E5B9ull) ^
                            (Word(at + size - 8) * 0x94D049BB133111EBull) ^ size;
    return h ^ h >> 29;
}

} // namespace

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
    if (buckets_.empty()) return nullptr;
    const std::size_t hash = NameHash(messageID);
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Entry* entry = buckets_[i];
        if (!entry) return nullptr;
        if (entry->hash == hash && SameName(entry->name, messageID)) return entry;
    }
}

MessageManager::Entry& MessageManager::FindOrAdd(const std::string& messageID) {
    if (Entry* entry = Find(messageID)) return *entry;
    // At most half full, so that a probe ends soon at an empty bucket.
    if ((observers.size() + 1) * 2 > buckets_.size()) {
        std::vector<Entry*> grown(buckets_.empty() ? 32 : buckets_.size() * 2, nullptr);
        const std::size_t mask = grown.size() - 1;
        for (Entry& entry : observers) {
            std::size_t i = entry.hash & mask;
            while (grown[i])
                i = (i + 1) & mask;
            grown[i] = &entry;
        }
        buckets_ = std::move(grown);
    }
    Entry& entry = observers.emplace_back(Entry{NameHash(messageID), messageID, Chain(), {}});
    const std::size_t mask = buckets_.size() - 1;
    std::size_t i = entry.hash & mask;
    while (buckets_[i])
        i = (i + 1) & mask;
    buckets_[i] = &entry;
    return entry;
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
    for (Entry& entry : observers) {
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
