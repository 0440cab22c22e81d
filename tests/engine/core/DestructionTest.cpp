/*
 * Checks how objects and components go away, whether at the end of the frame or at once, and how
 * this mixes with the steps of their life. Recorder components write their steps to a journal, and
 * their hooks ask for destruction in the middle of creation, update or destruction itself. The
 * tests compare the journal's order and counts, and use Ref to see whether an object is gone. A
 * further frame is often run so that destroyed objects are really freed and leftover pointers
 * would be touched.
 */
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using EngineTests::Count;
using EngineTests::IndexOf;
using EngineTests::Journal;
using EngineTests::Recorder;

namespace {

class Destruction : public ::testing::Test {
protected:
    Journal journal; // outlives the world, whose closing still reports entry points
    TestSupport::WorldFixture fx;
    World& world() { return fx.world(); }
};

TEST_F(Destruction, DeferredDestructionHappensAtTheEndOfTheFrame) {
    auto& object = world().CreateObject("Doomed");
    auto& recorder = object.AddComponent<Recorder>(journal);
    // A plain reference would dangle after the frame, while this one turns empty and can still be
    // asked.
    const Ref<GameObject> ref(&object);
    // Asked for during the update, yet the object still gets its LateUpdate, because the removal
    // waits for the end of the frame.
    recorder.onUpdate = [&](Recorder& self) { self.gameObject().world().Destroy(&self.gameObject()); };
    fx.Frames(1);

    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (Journal{"Create:Doomed", "Enable:Doomed", "Start:Doomed", "Update:Doomed",
                                "LateUpdate:Doomed", "Disable:Doomed", "Destroy:Doomed"}));
    EXPECT_TRUE(world().RootObjects().empty());
}

TEST_F(Destruction, ImmediateDestructionEmptiesReferencesAtOnce) {
    auto& parent = world().CreateObject("Parent");
    parent.AddComponent<Recorder>(journal);
    auto& child = world().CreateObject("Child", &parent);
    auto& childRecorder = child.AddComponent<Recorder>(journal);
    const Ref<GameObject> parentRef(&parent), childRef(&child);
    const Ref<Recorder> componentRef(&childRecorder);
    // Drops the entries of creation so that the comparison below covers the teardown alone.
    journal.clear();

    world().DestroyImmediate(&parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    // The parent finishes both of its steps before the child begins, and destroying the parent
    // takes the child along without a request of its own.
    EXPECT_EQ(journal, (Journal{"Disable:Parent", "Destroy:Parent", "Disable:Child", "Destroy:Child"}));
    EXPECT_EQ(world().FindObject("Parent"), nullptr);
    fx.Frames(1); // frees; nothing may touch the freed objects
}

TEST_F(Destruction, DestroyingTwiceIsHarmless) {
    auto& object = world().CreateObject("Twice");
    object.AddComponent<Recorder>(journal);
    world().Destroy(&object);
    // Both requests are pending in the same frame, and still the component may be told only once.
    world().Destroy(&object);
    fx.Frames(1);
    EXPECT_EQ(Count(journal, "Destroy:Twice"), 1);

    auto& other = world().CreateObject("Again");
    other.AddComponent<Recorder>(journal);
    world().DestroyImmediate(&other);
    world().DestroyImmediate(&other); // still in memory until the end of the frame
    world().Destroy(&other);
    EXPECT_EQ(Count(journal, "Destroy:Again"), 1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning, "Destroying Again again; it is already destroyed"));
    fx.Frames(1);
}

TEST_F(Destruction, DestroyingItselfInsideItsOwnCreationStep) {
    struct Case {
        const char* what;
        bool immediate;
        Journal expected;
    };
    // With the immediate form the component was never enabled, so it gets no Disable either; in
    // the deferred form Enable and Disable come as a pair.
    const Case cases[] = {
        // Deferred: it still becomes enabled, but a component that is about to go never starts.
        {"deferred", false, {"Create:Self", "Enable:Self", "Disable:Self", "Destroy:Self"}},
        {"immediate", true, {"Create:Self", "Destroy:Self"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        // Each round registers its own builder under the same index. The builder refers to the
        // loop's case, so it has to be loaded within the same round.
        world().RegisterScene(0, "Scene", [&](World& w) {
            auto& self = w.CreateObject("Self");
            // The hook is set on the component that AddComponent returns, which works because the
            // creation step runs only after the builder has got this far.
            self.AddComponent<Recorder>(journal).onCreate = [&](Recorder& r) {
                if (c.immediate)
                    w.DestroyImmediate(&r.gameObject());
                else
                    w.Destroy(&r.gameObject());
            };
            w.CreateObject("Sibling").AddComponent<Recorder>(journal);
        });
        world().LoadSceneNow(0);
        fx.Frames(1);
        Journal self;
        // The sibling writes to the same journal, so only the entries of the object under test are
        // picked out.
        for (const auto& e : journal)
            if (e.ends_with(":Self")) self.push_back(e);
        EXPECT_EQ(self, c.expected) << c.what;
        EXPECT_EQ(Count(journal, "Start:Sibling"), 1) << c.what << ": the rest of the scene is unaffected";
        EXPECT_EQ(world().FindObject("Self"), nullptr) << c.what;
    }
}

TEST_F(Destruction, DestructionDuringActivationSkipsNoOtherObject) {
    auto& parent = world().CreateObject("Parent");
    // While the parent is inactive, adding components does not yet run their creation step. All
    // hooks can thus be set first, and a single SetActive then starts the steps in one walk.
    parent.SetActive(false);
    auto& first = world().CreateObject("First", &parent);
    auto& second = world().CreateObject("Second", &parent);
    auto& third = world().CreateObject("Third", &parent);
    // The first removes itself and the third, both at once, while its parent is being activated.
    first.AddComponent<Recorder>(journal).onCreate = [&](Recorder& r) {
        // Removes one child the walk has not reached yet and then the one it is at. A walk that
        // counts positions in a shrinking list would now step over the second child.
        world().DestroyImmediate(&third);
        world().DestroyImmediate(&r.gameObject());
    };
    // A second component on the first object shows that the walk also stops within an object that
    // has just been destroyed.
    first.AddComponent<Recorder>(journal, "FirstToo");
    second.AddComponent<Recorder>(journal);
    third.AddComponent<Recorder>(journal);

    parent.SetActive(true);
    EXPECT_EQ(Count(journal, "Create:First"), 1);
    EXPECT_EQ(Count(journal, "Create:FirstToo"), 0) << "its own object is gone";
    EXPECT_EQ(Count(journal, "Create:Second"), 1);
    EXPECT_EQ(Count(journal, "Create:Third"), 0);
    fx.Frames(1);
    // Of three children only the second is left once the frame has cleared the others away.
    EXPECT_EQ(parent.ChildCount(), 1u);
}

TEST_F(Destruction, DestroyingAnotherComponentDuringTheUpdateWalk) {
    auto& killer = world().CreateObject("Killer").AddComponent<Recorder>(journal);
    auto& victim = world().CreateObject("Victim").AddComponent<Recorder>(journal);
    // Gets creation and start out of the way, so that the next frames hold nothing but updates for
    // the two.
    fx.Frames(1);
    journal.clear();
    const Ref<GameObject> target(&victim.gameObject());
    // The killer was created first and updates first, so the victim must miss its update in this
    // very frame. In the second frame the victim is freed, and the Ref is empty where a captured
    // reference would dangle.
    killer.onUpdate = [&](Recorder&) { world().DestroyImmediate(target.Get()); };
    fx.Frames(2);
    EXPECT_EQ(Count(journal, "Update:Victim"), 0);
    EXPECT_EQ(Count(journal, "Destroy:Victim"), 1);
    EXPECT_EQ(Count(journal, "Update:Killer"), 2);
}

TEST_F(Destruction, DestroyingItsOwnObjectFromOnDestroyDoesNotRecurse) {
    auto& object = world().CreateObject("Loop");
    // Both requests arrive while the object is already going, one for the object and one for the
    // component. Acting on either would call this hook again without end.
    object.AddComponent<Recorder>(journal).onDestroy = [&](Recorder& r) {
        world().DestroyImmediate(&r.gameObject());
        world().Destroy(&r);
    };
    world().DestroyImmediate(&object);
    EXPECT_EQ(Count(journal, "Destroy:Loop"), 1);
    fx.Frames(1);
}

TEST_F(Destruction, DestroyingOneComponentKeepsTheObject) {
    auto& object = world().CreateObject("Keep");
    auto& recorder = object.AddComponent<Recorder>(journal);
    world().Destroy(&recorder);
    fx.Frames(1);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // Only the component was asked to go; its object stays findable at the same address.
    EXPECT_EQ(world().FindObject("Keep"), &object);
    EXPECT_EQ(Count(journal, "Destroy:Keep"), 1);
}

TEST_F(Destruction, DestructionRequestedInOnDestroyHappensInTheSameFrame) {
    auto& first = world().CreateObject("First");
    auto& second = world().CreateObject("Second");
    second.AddComponent<Recorder>(journal);
    // This request is made while the world is already working through its pending destructions, so
    // the work has to go on until none is left. Otherwise the second object would survive into the
    // next frame.
    first.AddComponent<Recorder>(journal).onDestroy = [&](Recorder&) { world().Destroy(&second); };
    const Ref<GameObject> secondRef(&second);
    world().Destroy(&first);
    fx.Frames(1);
    EXPECT_FALSE(secondRef);
}

TEST_F(Destruction, AddingToAnObjectThatIsBeingDestroyedYieldsAnInertComponent) {
    auto& object = world().CreateObject("Dying");
    object.AddComponent<Recorder>(journal).onDestroy = [&](Recorder& r) {
        // AddComponent returns a reference, so it has to give the caller something even here;
        // IsAlive tells that it will not take part in the world.
        auto& late = r.gameObject().AddComponent<Recorder>(journal, "Late");
        EXPECT_FALSE(late.IsAlive());
    };
    world().DestroyImmediate(&object);
    // Two frames give a wrongly queued creation step time to show up in the journal.
    fx.Frames(2);
    EXPECT_EQ(Count(journal, "Create:Late"), 0);
    EXPECT_TRUE(fx.log->Contains(
        LogLevel::Warning, "A component was added to Dying while it is being destroyed; it stays inert"));
}

TEST_F(Destruction, CreatingUnderAnObjectThatIsBeingDestroyedMakesARoot) {
    auto& object = world().CreateObject("Dying");
    Ref<GameObject> orphan;
    object.AddComponent<Recorder>(journal).onDestroy = [&](Recorder& r) {
        // The parent asked for is about to be freed. Attaching to it would leave the new object
        // with a dangling parent or destroy it along with it, so it becomes a root instead.
        orphan = &world().CreateObject("Orphan", &r.gameObject());
    };
    world().DestroyImmediate(&object);
    // Frees the old object, so a link still leading to it would now be stale.
    fx.Frames(1);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->Parent(), nullptr);
    EXPECT_EQ(world().FindObject("Orphan"), orphan.Get());
}

TEST(DestructionOnClose, ClosingTheWorldTearsEverythingDown) {
    ScopedLogCapture log;
    Journal journal;
    Ref<GameObject> ref;
    {
        // The journal, the reference and the log capture live outside this block, because closing
        // the world at its end still writes to them.
        World world;
        auto& object = world.CreateObject("Last");
        ref = &object;
        object.AddComponent<Recorder>(journal).onDestroy = [&](Recorder&) {
            // Creates an object while the world is closing. None of its steps may appear in the
            // journal, and the closing has to come to an end all the same.
            world.CreateObject("Straggler").AddComponent<Recorder>(journal);
        };
        world.Step(0.1f);
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"Disable:Last", "Destroy:Last"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::Current(), nullptr);
}

} // namespace
