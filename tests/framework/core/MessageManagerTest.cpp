/*
 * Checks the message bus: which observers a post calls, in what order, with which message object,
 * and which log lines it writes. Observer objects add their names to a shared Journal, and their
 * optional "then" action lets a test change the bus, post again or throw from inside a call. The
 * bus is the single one returned by MessageManager::main(), so registrations outlive the test that
 * made them. Several tests reuse a name and leave observers bound to their own locals or members,
 * so cases that share a name need separate processes.
 */
#include "framework/core/MessageManager.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::LogLevel;
using Orsel::Message;
using Orsel::MessageData;
using Orsel::MessageManager;
using Orsel::MessageObserver;

namespace {

// Tests compare whole log texts, so this wording has to match the bus's line character for
// character.
const std::string PostingLine(const std::string& id) {
    return "MessageManager:Posting Notification [" + id + "]";
}
// Follows the posting line only when the name has observers; an unobserved post stops after the
// first line.
const std::string PostedLine = "MessageManager:Notification posted!";

// Records the calls of every observer it hands out, in one shared journal.
struct Journal {
    std::vector<std::string> calls;
};

// Callback() binds this object's address, so an Observer must stay alive and in place for as long
// as a post can reach it.
struct Observer {
    Observer(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void OnMessage(Message& message) {
        // The name is recorded before "then" runs, so calls made by a nested post appear after the
        // caller's own entry.
        journal.calls.push_back(name);
        // Only the address is kept. Tests compare it to see whether two calls got the same
        // message; it is not meant to be read through after the post.
        last = &message;
        if (then) then(message);
    }
    // Gives a new MessageObserver on each call. Removal works with such a new one, so the bus
    // matches observers by their bound target and not by instance.
    MessageObserver Callback() { return MessageObserver::Bind(this, &Observer::OnMessage); }

    Journal& journal;
    std::string name;
    Message* last = nullptr;
    std::function<void(Message&)> then; // extra work done inside the call
};

class MessageManagerTest : public ::testing::Test {
protected:
    MessageManager& bus = MessageManager::main();
    Engine::ScopedLogCapture log;
    Journal journal;
    Observer a{journal, "A"};
    Observer b{journal, "B"};
};

TEST_F(MessageManagerTest, MainIsTheSingleBus) { EXPECT_EQ(&MessageManager::main(), &bus); }

TEST_F(MessageManagerTest, PostingUnobservedNameWritesOnlyTheFirstLine) {
    bus.PostNotification("Nobody.Listens");
    // Comparing the whole list also proves that the second line is absent.
    EXPECT_EQ(log->Texts(LogLevel::Info), std::vector<std::string>{PostingLine("Nobody.Listens")});
}

TEST_F(MessageManagerTest, DeliveredPostWritesBothLinesAndCallsObservers) {
    bus.AddObserver("Shop.Buy", a.Callback());
    bus.PostNotification("Shop.Buy");
    EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{PostingLine("Shop.Buy"), PostedLine}));
    EXPECT_EQ(journal.calls, std::vector<std::string>{"A"});
}

TEST_F(MessageManagerTest, EmptyNameInThreeArgumentFormIsIgnoredSilently) {
    bus.AddObserver("", a.Callback());
    // The empty name is turned away before anything is logged, and the observer added under ""
    // above is not called either.
    bus.PostNotification("", nullptr, std::make_shared<MessageData>());
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_TRUE(journal.calls.empty());
}

TEST_F(MessageManagerTest, NamesAreExactAndCaseSensitive) {
    bus.AddObserver("Ads.Show", a.Callback());
    bus.PostNotification("ads.show");
    // The trailing space alone makes this a different name, just as the lower case does in the
    // post before it.
    bus.PostNotification("Ads.Show ");
    EXPECT_TRUE(journal.calls.empty());
}

// Registrations (name, observer; "-" removes) followed by one post; the calls that post makes.
struct ChainCase {
    // Used as the test case's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* title;
    std::vector<std::pair<char, char>> steps; // ('+'|'-', 'A'|'B')
    std::vector<std::string> expected;
};

class MessageManagerChainTest : public MessageManagerTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(MessageManagerChainTest, CallsTheChainInRegistrationOrder) {
    for (auto [op, who] : GetParam().steps) {
        // Each step makes a fresh callback, so a removal has to find its entry by equality.
        auto callback = (who == 'A' ? a : b).Callback();
        if (op == '+')
            bus.AddObserver("Chain", callback);
        else
            bus.RemoveObserver("Chain", callback);
    }
    bus.PostNotification("Chain");
    EXPECT_EQ(journal.calls, GetParam().expected);
}

// In RemovesLastOccurrence the steps build A, B, A and the removal takes the later A, leaving A,
// B. Taking the first one would leave B, A and fail the case.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageManagerChainTest,
    ::testing::Values(
        ChainCase{"AThenB", {{'+', 'A'}, {'+', 'B'}}, {"A", "B"}},
        ChainCase{"BThenA", {{'+', 'B'}, {'+', 'A'}}, {"B", "A"}},
        ChainCase{"AddedTwiceCalledTwice", {{'+', 'A'}, {'+', 'A'}}, {"A", "A"}},
        ChainCase{"OneRemovalLeavesOne", {{'+', 'A'}, {'+', 'A'}, {'-', 'A'}}, {"A"}},
        ChainCase{"RemovesLastOccurrence", {{'+', 'A'}, {'+', 'B'}, {'+', 'A'}, {'-', 'A'}}, {"A", "B"}},
        ChainCase{"RemovingUnknownKeepsChain", {{'+', 'A'}, {'-', 'B'}}, {"A"}},
        ChainCase{"RemovingFromUnknownNameIsIgnored", {{'-', 'A'}}, {}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(MessageManagerTest, EmptiedNameWritesFirstLineOnlyAndCanBeObservedAgain) {
    bus.AddObserver("Menu.Open", a.Callback());
    bus.RemoveObserver("Menu.Open", a.Callback());
    bus.PostNotification("Menu.Open");
    // A name whose last observer is gone behaves like one that was never observed: no second log
    // line.
    EXPECT_EQ(log->Texts(LogLevel::Info), std::vector<std::string>{PostingLine("Menu.Open")});
    EXPECT_TRUE(journal.calls.empty());

    // Clears the first post's line, so the comparison below sees only the lines of the second
    // post.
    log->Clear();
    bus.AddObserver("Menu.Open", b.Callback());
    bus.PostNotification("Menu.Open");
    EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{PostingLine("Menu.Open"), PostedLine}));
    EXPECT_EQ(journal.calls, std::vector<std::string>{"B"});
}

TEST_F(MessageManagerTest, ObserverRemovingItselfIsCalledOnceThatPostAndNotNext) {
    // A post runs over the chain as it stood when the post began. The first one therefore still
    // calls B after A has removed itself, and the second one finds only B: A, B, then B.
    a.then = [&](Message&) { bus.RemoveObserver("Level.End", a.Callback()); };
    bus.AddObserver("Level.End", a.Callback());
    bus.AddObserver("Level.End", b.Callback());
    bus.PostNotification("Level.End");
    bus.PostNotification("Level.End");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(MessageManagerTest, ObserverRemovedDuringPostIsStillCalledByThatPost) {
    // The removal takes effect from the next post on: the first gives A, B and the second only A.
    // In that second post A removes B once more, which is ignored.
    a.then = [&](Message&) { bus.RemoveObserver("Level.End", b.Callback()); };
    bus.AddObserver("Level.End", a.Callback());
    bus.AddObserver("Level.End", b.Callback());
    bus.PostNotification("Level.End");
    bus.PostNotification("Level.End");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(MessageManagerTest, ObserverAddedDuringPostIsFirstCalledByTheNextPost) {
    bool added = false;
    a.then = [&](Message&) {
        // The action runs in both posts; the flag keeps B from being registered a second time.
        if (added) return;
        added = true;
        bus.AddObserver("Level.End", b.Callback());
    };
    bus.AddObserver("Level.End", a.Callback());
    bus.PostNotification("Level.End");
    // B was added to the chain while this post was running, so it is not called yet. The second
    // post then adds A, B to the journal.
    EXPECT_EQ(journal.calls, std::vector<std::string>{"A"});
    bus.PostNotification("Level.End");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "A", "B"}));
}

TEST_F(MessageManagerTest, NestedPostsRunDepthFirst) {
    Observer inner{journal, "Inner"};
    a.then = [&](Message&) {
        // New names grow the table while the outer post is running over it.
        for (int i = 0; i < 64; ++i)
            bus.AddObserver("Filler." + std::to_string(i), inner.Callback());
        // The nested post finishes before the outer one goes on to B, hence A, Inner, B.
        bus.PostNotification("Inner.Message");
    };
    bus.AddObserver("Outer.Message", a.Callback());
    bus.AddObserver("Outer.Message", b.Callback());
    bus.AddObserver("Inner.Message", inner.Callback());
    bus.PostNotification("Outer.Message");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "Inner", "B"}));
}

TEST_F(MessageManagerTest, ThrowingObserverEndsThePostAndReachesThePoster) {
    a.then = [&](Message&) {
        // Done before the throw to show that a change made inside a failed post still counts: B is
        // skipped now because the post ends, and later because it is no longer registered.
        bus.RemoveObserver("Ads.Result", b.Callback());
        throw std::runtime_error("observer failed");
    };
    bus.AddObserver("Ads.Result", a.Callback());
    bus.AddObserver("Ads.Result", b.Callback());
    // The bus lets the exception through to whoever posted, so a poster must be ready for what its
    // observers throw.
    EXPECT_THROW(bus.PostNotification("Ads.Result"), std::runtime_error);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"A"});

    // The post that the exception ended is over: the next one runs over the chain as it is now.
    a.then = nullptr;
    bus.PostNotification("Ads.Result");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "A"}));
}

TEST_F(MessageManagerTest, NamesAreToldApartByEveryCharacter) {
    // Alike in length and in most characters, as the names of one manager are.
    std::string first(28, 'x'), second(28, 'x');
    // The three posted names are equal except at index 9, which holds '1', '2' or 'x'. A lookup
    // that compared only length or some of the characters would mix them up; the 'x' name has no
    // observer, so the journal ends after B, A.
    first[9] = '1';
    second[9] = '2';
    bus.AddObserver(first, a.Callback());
    bus.AddObserver(second, b.Callback());
    bus.PostNotification(second);
    bus.PostNotification(first);
    bus.PostNotification(std::string(28, 'x'));
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"B", "A"}));
}

TEST_F(MessageManagerTest, EveryNameOfALargeTableReachesItsOwnObservers) {
    // Held by pointer because the callbacks bind each Observer's address, which must not change
    // when the vector grows.
    std::vector<std::unique_ptr<Observer>> observers;
    for (int i = 0; i < 300; ++i) {
        observers.push_back(std::make_unique<Observer>(journal, std::to_string(i)));
        bus.AddObserver("Manager" + std::to_string(i % 7) + ".Action" + std::to_string(i),
                        observers.back()->Callback());
    }
    // Steps down through 299, 286 and so on to 0, which makes 24 posts. The name is rebuilt by the
    // same formula as above: 299 % 7 is 5, giving "Manager5.Action299".
    for (int i = 299; i >= 0; i -= 13)
        bus.PostNotification("Manager" + std::to_string(i % 7) + ".Action" + std::to_string(i));
    std::vector<std::string> expected;
    for (int i = 299; i >= 0; i -= 13)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(journal.calls, expected);
}

TEST_F(MessageManagerTest, MessageWithoutPayloadArrivesWithDataAbsent) {
    bool sawAbsent = false;
    // Without a payload the pointer itself is null, not an empty map, so observers have to check
    // it before reading.
    a.then = [&](Message& m) { sawAbsent = m.data == nullptr; };
    bus.AddObserver("Analytics.TrackRate", a.Callback());
    bus.PostNotification("Analytics.TrackRate");
    EXPECT_TRUE(sawAbsent);
}

TEST_F(MessageManagerTest, PayloadIsPassedByReferenceAndOneMessageReachesEveryObserver) {
    auto payload = std::make_shared<MessageData>();
    (*payload)["level"] = 7;
    const MessageData* seenByA = nullptr;
    const MessageData* seenByB = nullptr;
    a.then = [&](Message& m) {
        // Kept as plain addresses to compare with the poster's payload; a copy made on the way
        // would have a different address.
        seenByA = m.data.get();
        m.data->emplace("touched", true); // observers share the one payload
    };
    b.then = [&](Message& m) { seenByB = m.data.get(); };
    bus.AddObserver("Ads.Show", a.Callback());
    bus.AddObserver("Ads.Show", b.Callback());
    bus.PostNotification("Ads.Show", nullptr, payload);
    EXPECT_EQ(seenByA, payload.get());
    EXPECT_EQ(seenByB, payload.get());
    // Both observers got the same Message object, so a change one of them makes to it is seen by
    // the next.
    EXPECT_EQ(a.last, b.last);
    // any_cast needs the exact stored type. The literal 7 is stored as int, and asking for another
    // number type would throw.
    EXPECT_EQ(std::any_cast<int>(payload->at("level")), 7);
    EXPECT_TRUE(payload->count("touched"));
}

TEST_F(MessageManagerTest, APostLetsGoOfItsPayloadAndANestedPostLeavesTheOuterMessageAlone) {
    auto outerPayload = std::make_shared<MessageData>();
    auto innerPayload = std::make_shared<MessageData>();
    std::string idAfterInner;
    MessageData* dataAfterInner = nullptr;
    a.then = [&](Message& m) {
        // The outer post is still running here. If both posts shared one message object, the ID
        // and data read below would be those of the inner post.
        bus.PostNotification("Inner.Name.Longer.Than.A.Short.String", nullptr, innerPayload);
        idAfterInner = m.ID;
        dataAfterInner = m.data.get();
    };
    bus.AddObserver("Outer.Name.Longer.Than.A.Short.String", a.Callback());
    bus.AddObserver("Inner.Name.Longer.Than.A.Short.String", b.Callback());
    bus.PostNotification("Outer.Name.Longer.Than.A.Short.String", nullptr, outerPayload);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(idAfterInner, "Outer.Name.Longer.Than.A.Short.String");
    EXPECT_EQ(dataAfterInner, outerPayload.get());
    // A count of 1 means that the local pointer is the only owner left. A message kept inside the
    // bus would hold the payload alive and make it 2.
    EXPECT_EQ(outerPayload.use_count(), 1) << "the bus keeps no payload after the post";
    EXPECT_EQ(innerPayload.use_count(), 1);
}

TEST_F(MessageManagerTest, ReadyMadeMessageIsDeliveredAsIs) {
    bus.AddObserver("Social.Share", a.Callback());
    Message message;
    message.ID = "Social.Share";
    bus.PostNotification(message);
    // The same address shows that a message built by the caller is handed on without a copy.
    EXPECT_EQ(a.last, &message);
}

TEST_F(MessageManagerTest, SenderIsHeldWeakly) {
    Message kept;
    // Copies the message so that it can be looked at after the post, when the bus's own message
    // may be gone.
    a.then = [&](Message& m) { kept = m; };
    bus.AddObserver("Rate.Shown", a.Callback());
    auto sender = std::make_unique<Engine::Object>("RatePanel");
    bus.PostNotification("Rate.Shown", sender.get());
    ASSERT_EQ(kept.sender.Get(), sender.get());
    sender.reset();
    // The copied reference turns null once its object is destroyed, so a message neither keeps its
    // sender alive nor leaves a dangling pointer.
    EXPECT_EQ(kept.sender.Get(), nullptr);
}

TEST(MessageManagerFiltered, PostsWithoutInformationLinesWhenFilteredAtTheSink) {
    Engine::ScopedLogCapture warnings(LogLevel::Warning);
    // The case means something only if Info really is off. It uses no fixture because the
    // fixture's capture takes in Info lines.
    ASSERT_FALSE(Engine::Log::IsEnabled(LogLevel::Info));
    Journal journal;
    Observer a{journal, "A"};
    MessageManager::main().AddObserver("Quiet", a.Callback());
    MessageManager::main().PostNotification("Quiet");
    // Delivery must not depend on logging: with the information lines filtered out the observer is
    // still called.
    EXPECT_EQ(journal.calls, std::vector<std::string>{"A"});
    EXPECT_TRUE(warnings->Lines().empty());
}

} // namespace
