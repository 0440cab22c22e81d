#include "framework/core/MessageSubscription.h"

#include "framework/core/MessageManager.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Orsel::Message;
using Orsel::MessageManager;
using Orsel::MessageObserver;
using Orsel::MessageSubscription;

namespace {

// Records who was called, in order; `then` runs inside a call.
struct Journal {
    std::vector<std::string> calls;
    std::function<void(const std::string&)> then;
    MessageObserver For(std::string who) {
        return MessageObserver([this, who](Message&) {
            calls.push_back(who);
            if (then) then(who);
        });
    }
};

class MessageSubscriptionTest : public ::testing::Test {
protected:
    void Post() { MessageManager::main().PostNotification(kName); }
    static constexpr const char* kName = "Test.Message";
    Journal journal;
};

TEST_F(MessageSubscriptionTest, ObservesFromSubscribingUntilDestroyedOrReset) {
    {
        const MessageSubscription subscription(kName, journal.For("A"));
        EXPECT_TRUE(subscription.Subscribed());
        EXPECT_EQ(subscription.MessageID(), kName);
        Post();
    }
    Post();
    MessageSubscription later(kName, journal.For("B"));
    Post();
    later.Reset();
    later.Reset(); // a second reset has nothing left to remove
    EXPECT_FALSE(later.Subscribed());
    EXPECT_EQ(later.MessageID(), "");
    Post();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MessageSubscriptionTest, TakesOutExactlyItsOwnEntry) {
    // The same callback three times: by hand, then by two owners around another observer.
    const auto a = journal.For("A");
    MessageManager::main().AddObserver(kName, a);
    auto first = std::make_optional<MessageSubscription>(kName, a);
    const MessageSubscription other(kName, journal.For("B"));
    const MessageSubscription second(kName, a);
    first.reset();
    Post();
    // The hand-added one stays, and so does the order of the others.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B", "A"}));
    MessageManager::main().RemoveObserver(kName, a);
}

TEST_F(MessageSubscriptionTest, MovesTheObserverWithItsOwner) {
    MessageSubscription original(kName, journal.For("A"));
    MessageSubscription moved(std::move(original));
    EXPECT_FALSE(original.Subscribed());
    original.Reset();
    Post();

    MessageSubscription assigned(kName, journal.For("B"));
    assigned = std::move(moved); // lets go of B
    Post();

    auto& self = assigned;
    assigned = std::move(self);
    Post();

    std::vector<MessageSubscription> grown;
    grown.push_back(std::move(assigned));
    for (int i = 0; i < 16; ++i)
        grown.emplace_back(kName, MessageObserver(journal.For("C")));
    grown.erase(grown.begin() + 1, grown.end());
    Post();
    grown.clear();
    Post();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "A", "A", "A"}));
}

TEST_F(MessageSubscriptionTest, SubscribingAgainLetsGoOfTheLastOne) {
    MessageSubscription a(kName, journal.For("A"));
    const MessageSubscription b(kName, journal.For("B"));
    a.Subscribe(kName, journal.For("A2")); // at the end of the chain now
    Post();
    a.Subscribe("Test.Other", journal.For("A3"));
    Post();
    MessageManager::main().PostNotification("Test.Other");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"B", "A2", "B", "A3"}));
}

TEST_F(MessageSubscriptionTest, AnEmptyObserverSubscribesNothing) {
    struct Target {
        void On(Message&) {}
    };
    MessageSubscription none(kName, MessageObserver::Bind(static_cast<Target*>(nullptr), &Target::On));
    EXPECT_FALSE(none.Subscribed());
    none.Subscribe(kName, MessageObserver());
    EXPECT_FALSE(none.Subscribed());
}

// An owner that lives on the heap and is destroyed by an earlier observer of the same post: the
// post that holds its entry must not call into it (under the address sanitizer a call would be
// reported as a use after free).
struct HeapOwner {
    explicit HeapOwner(Journal& journal)
        : journal(journal), subscription("Test.Message", MessageObserver([this](Message&) { Hear(); })) {}
    void Hear() { journal.calls.push_back(name); }
    Journal& journal;
    std::string name = "victim";
    MessageSubscription subscription;
};

TEST_F(MessageSubscriptionTest, AnOwnerDestroyedDuringAPostIsNotCalledByIt) {
    auto killer = std::make_unique<MessageSubscription>(kName, journal.For("killer"));
    auto victim = std::make_unique<HeapOwner>(journal);
    const MessageSubscription after(kName, journal.For("after"));
    journal.then = [&](const std::string& who) {
        if (who == "killer") victim.reset();
    };
    Post();
    Post();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"killer", "after", "killer", "after"}));
}

TEST_F(MessageSubscriptionTest, AnOwnerResetDuringANestedPostIsSkippedByTheOuterOneToo) {
    MessageSubscription later;
    const MessageSubscription inner("Test.Inner", journal.For("inner"));
    const MessageSubscription first(kName, journal.For("first"));
    later.Subscribe(kName, journal.For("later"));
    journal.then = [&](const std::string& who) {
        if (who == "first") MessageManager::main().PostNotification("Test.Inner");
        if (who == "inner") later.Reset();
    };
    Post();
    // Once every post has ended, a new owner of the same callback is called again.
    journal.then = nullptr;
    later.Subscribe(kName, journal.For("later"));
    Post();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"first", "inner", "first", "later"}));
}

// Destroyed at exit after the bus would have been, had the bus been an ordinary static: it was
// constructed before the bus's first use.
std::optional<MessageSubscription> lateAtExit;

TEST(MessageSubscriptionDeathTest, AnOwnerDestroyedAtExitFindsTheBus) {
    // A fresh process, where the bus was never used. An emulated build cannot start itself again
    // (the system does not know its processor), but each case already runs in a process of its
    // own, so a copy of this one is as fresh.
    GTEST_FLAG_SET(death_test_style, TestSupport::Emulated() ? "fast" : "threadsafe");
    EXPECT_EXIT(
        {
            lateAtExit.emplace("Test.Exit", MessageObserver([](Message&) {}));
            MessageManager::main().PostNotification("Test.Exit");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
