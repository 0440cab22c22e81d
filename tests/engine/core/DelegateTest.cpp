/*
 * Checks what makes two delegates equal and how chains of them are called and edited. Equality
 * matters because removing a listener from a chain works by comparing delegates. Combine and
 * Remove return a new chain, so a test has to assign the result to see a change. Targets that are
 * components of a world are also destroyed, to show that a later call skips them, whether made
 * directly or through a chain.
 */
#include "engine/core/Delegate.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// A plain target outside the engine's object model. It writes to a list owned by the test, which
// has to live as long as the listener is called; the exclamation mark shows which of the two
// methods ran.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void Hear() { out->push_back(name); }
    void Other() { out->push_back(name + "!"); }
    int Answer() { return 42; }
};

// A target owned by the world, so its lifetime can end while delegates to it remain.
class Counter : public Component {
public:
    int calls = 0;
    void Hit() { ++calls; }
    // Differs from 0, the default int, so that a real call can be told from a skipped one.
    int Value() { return 7; }
};

int freeCalls = 0;
void FreeFunction() { ++freeCalls; }
void OtherFreeFunction() {}

using Action = Delegate<void()>;

TEST(Delegate, EqualByTargetAndMethod) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    struct Case {
        const char* what;
        Action left, right;
        bool equal;
    };
    // Equality rests on the target and the method together. Naming the method as a template
    // argument or passing it at run time gives equal delegates, and binding to a null target gives
    // the same as an empty one.
    const Case cases[] = {
        {"same target and method", Action::Bind(&a, &Listener::Hear), Action::Bind(&a, &Listener::Hear),
         true},
        {"other target", Action::Bind(&a, &Listener::Hear), Action::Bind(&b, &Listener::Hear), false},
        {"other method", Action::Bind(&a, &Listener::Hear), Action::Bind(&a, &Listener::Other), false},
        {"same free function", Action(&FreeFunction), Action(FreeFunction), true},
        {"other free function", Action(&FreeFunction), Action(&OtherFreeFunction), false},
        {"method against free function", Action::Bind(&a, &Listener::Hear), Action(&FreeFunction), false},
        {"both empty", Action(), Action(), true},
        {"empty against bound", Action(), Action::Bind(&a, &Listener::Hear), false},
        {"bound to nothing is empty", Action::Bind(static_cast<Listener*>(nullptr), &Listener::Hear),
         Action(), true},
        {"method named at compile time against at run time", Action::Bind<&Listener::Hear>(&a),
         Action::Bind(&a, &Listener::Hear), true},
        {"method named at compile time, other target", Action::Bind<&Listener::Hear>(&a),
         Action::Bind<&Listener::Hear>(&b), false},
        {"compile time, bound to nothing is empty",
         Action::Bind<&Listener::Hear>(static_cast<Listener*>(nullptr)), Action(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST(Delegate, EveryLambdaHasAnIdentityOfItsOwnThatCopiesKeep) {
    int calls = 0;
    auto capturing = [&calls] { ++calls; };
    auto captureless = [] {};
    Action first(capturing), second(capturing);
    // A lambda without captures converts to a plain function pointer, and comparing by that
    // pointer would make these two equal; they have to differ like the capturing pair.
    Action quiet1(captureless), quiet2(captureless);
    Action copy = first;
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(quiet1 == quiet2);
    EXPECT_TRUE(copy == first);
    // The lambda holds a reference to the counter, so the copy still reaches the same variable.
    copy();
    EXPECT_EQ(calls, 1);
}

TEST(Delegate, ADistinctCopyEqualsOnlyItsOwnCopiesAndCallsTheSameTarget) {
    std::vector<std::string> out;
    Listener a{&out, "a"};
    const auto bound = Action::Bind<&Listener::Hear>(&a);
    // Gives the same target an identity of its own, so that one of several equal bindings can be
    // singled out.
    const auto distinct = bound.Distinct();
    const auto copy = distinct;
    EXPECT_FALSE(distinct == bound);
    // A second Distinct makes yet another identity; only copying preserves one.
    EXPECT_FALSE(distinct == bound.Distinct());
    EXPECT_TRUE(copy == distinct);
    copy();
    EXPECT_EQ(out, std::vector<std::string>{"a"});
    EXPECT_FALSE(static_cast<bool>(Action().Distinct())) << "an empty delegate stays empty";
}

TEST(Delegate, BoundToADestroyedObjectDoesNothing) {
    TestSupport::WorldFixture fx;
    auto& counter = fx.world().CreateObject("Counter").AddComponent<Counter>();
    auto hit = Action::Bind(&counter, &Counter::Hit);
    auto value = Delegate<int()>::Bind<&Counter::Value>(&counter);
    hit();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(value(), 7);

    fx.world().DestroyImmediate(&counter.gameObject());
    // The object is destroyed but still in memory until the frame ends, so this call tests the
    // check for destruction and not yet freed memory.
    hit();
    EXPECT_EQ(value(), 0) << "a skipped call yields the default value";
    // Has to come before the next frame, since binding needs the component's memory to be there
    // still.
    EXPECT_TRUE(hit == Action::Bind(&counter, &Counter::Hit)) << "identity survives the target";
    fx.Frames(1);
    hit(); // the memory is gone now; the call must still be skipped
}

TEST(MulticastDelegate, CallsInOrderAndRemovesTheLastOccurrence) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    MulticastDelegate<void()> chain;
    // The same method of the first listener is added twice on purpose, at positions one and three,
    // so that the removal below has a choice.
    chain = chain.Combine(Action::Bind(&a, &Listener::Hear))
                .Combine(Action::Bind(&b, &Listener::Hear))
                .Combine(Action::Bind(&a, &Listener::Hear))
                .Combine(Action::Bind(&b, &Listener::Other));
    chain();
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a", "b!"}));

    out.clear();
    // From a, b, a, b! the third entry goes, which leaves a, b, b!. Removing the first one instead
    // would give b, a, b!.
    auto removed = chain.Remove(Action::Bind(&a, &Listener::Hear));
    removed();
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "b!"})) << "the last occurrence goes, the first stays";
    EXPECT_EQ(chain.Size(), 4u) << "the original chain is unchanged";

    EXPECT_EQ(removed.Remove(Action(&FreeFunction)).Size(), 3u)
        << "removing an absent delegate changes nothing";
    // Removing from an empty chain has to leave it empty.
    EXPECT_FALSE(MulticastDelegate<void()>().Remove(Action(&FreeFunction)).Contains(Action(&FreeFunction)));
}

TEST(MulticastDelegate, AChainBeingInvokedIsNotChangedByItsListeners) {
    std::vector<std::string> out;
    MulticastDelegate<void()> chain;
    Action second([&] { out.push_back("second"); });
    Action first([&] {
        out.push_back("first");
        // Replaces the chain while it is being called. The call in progress still runs the old
        // list, first and second; the new list, first and added, counts from the next call.
        chain = chain.Remove(second).Combine(Action([&] { out.push_back("added"); }));
    });
    chain = chain.Combine(first).Combine(second);
    chain();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
    out.clear();
    // Leaves only the added listener. Calling first again would edit the chain once more.
    chain = chain.Remove(first);
    chain();
    EXPECT_EQ(out, (std::vector<std::string>{"added"}));
}

TEST(MulticastDelegate, SkipsListenersWhoseObjectIsGone) {
    TestSupport::WorldFixture fx;
    auto& gone = fx.world().CreateObject("Gone").AddComponent<Counter>();
    auto& stays = fx.world().CreateObject("Stays").AddComponent<Counter>();
    auto chain = MulticastDelegate<void()>(Action::Bind(&gone, &Counter::Hit))
                     .Combine(Action::Bind(&stays, &Counter::Hit));
    fx.world().DestroyImmediate(&gone.gameObject());
    // Ends the frame so that the destroyed component is freed before the chain meets its entry.
    fx.Frames(1);
    chain();
    EXPECT_EQ(stays.calls, 1);
}

} // namespace
