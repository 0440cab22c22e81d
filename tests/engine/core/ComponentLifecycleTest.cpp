/*
 * Pins down the order in which a world runs the entry points of its components, from creation
 * through start and updates to disabling, pause and quit. Recorder components write lines such as
 * "Create:A" into one shared journal, and the tests compare its content, or positions in it, with
 * the order they expect. Start and update steps need a frame from the fixture, or a scene load in
 * the case of start, while switching something on or off is journalled at once. Several tests
 * clear the journal after their setup so that only the steps in question are compared.
 */
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using EngineTests::Count;
using EngineTests::IndexOf;
using EngineTests::Journal;
using EngineTests::Only;
using EngineTests::Recorder;

namespace {

class ComponentLifecycle : public ::testing::Test {
protected:
    Journal journal; // outlives the world, whose closing still reports entry points
    TestSupport::WorldFixture fx;
    World& world() { return fx.world(); }
};

TEST_F(ComponentLifecycle, SceneRunsEveryCreationStepBeforeAnyStartStep) {
    world().RegisterScene(0, "Scene", [&](World& w) {
        auto& root = w.CreateObject("Root");
        root.AddComponent<Recorder>(journal, "A");
        auto& child = w.CreateObject("Child", &root);
        child.AddComponent<Recorder>(journal, "B");
        w.CreateObject("Other").AddComponent<Recorder>(journal, "C");
        EXPECT_TRUE(journal.empty()) << "creation steps wait until the whole scene is built";
    });
    world().LoadSceneNow(0);

    // Setting the latest creation against the earliest start covers every pairing of the three
    // components in one comparison. IndexOf gives -1 for an absent line, so a single missing start
    // step pulls the minimum to -1 and fails the check below.
    const long lastCreate =
        std::max({IndexOf(journal, "Create:A"), IndexOf(journal, "Create:B"), IndexOf(journal, "Create:C")});
    const long firstStart =
        std::min({IndexOf(journal, "Start:A"), IndexOf(journal, "Start:B"), IndexOf(journal, "Start:C")});
    ASSERT_GE(lastCreate, 0);
    ASSERT_GE(firstStart, 0) << "the start steps run right after the scene was built";
    EXPECT_LT(lastCreate, firstStart);
    EXPECT_LT(IndexOf(journal, "Create:A"), IndexOf(journal, "Create:B"))
        << "parents are activated before children";
    EXPECT_LT(IndexOf(journal, "Create:A"), IndexOf(journal, "Enable:A"));
    // Loading a scene runs its start steps but no frame, so no update may appear yet.
    EXPECT_TRUE(Only(journal, "Update:").empty());
}

TEST_F(ComponentLifecycle, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& object = world().CreateObject("Thing");
    // A Recorder given no name is journalled under the name of its object.
    object.AddComponent<Recorder>(journal);
    EXPECT_EQ(journal, (Journal{"Create:Thing", "Enable:Thing"}));

    // The start step comes once, in the first frame and ahead of the update; the second frame adds
    // only the two update steps.
    fx.Frames(2);
    EXPECT_EQ(journal, (Journal{"Create:Thing", "Enable:Thing", "Start:Thing", "Update:Thing",
                                "LateUpdate:Thing", "Update:Thing", "LateUpdate:Thing"}));
}

TEST_F(ComponentLifecycle, ComponentAddedDuringAnUpdateStartsInTheNextFrame) {
    auto& spawner = world().CreateObject("Spawner").AddComponent<Recorder>(journal);
    spawner.onUpdate = [&](Recorder& self) {
        // The count is still 0 while the first frame runs. Without this test the second frame
        // would spawn another object.
        if (world().frameCount() == 0)
            self.gameObject().world().CreateObject("Late").AddComponent<Recorder>(journal);
    };
    fx.Frames(1);
    EXPECT_EQ(IndexOf(journal, "Start:Late"), -1);
    EXPECT_EQ(IndexOf(journal, "Update:Late"), -1);
    fx.Frames(1);
    // This also fails if neither step ran, since both positions would then be -1.
    EXPECT_LT(IndexOf(journal, "Start:Late"), IndexOf(journal, "Update:Late"));
}

TEST_F(ComponentLifecycle, InactiveObjectDefersCreationUntilActivated) {
    auto& parent = world().CreateObject("Parent");
    // The child itself stays switched on; an inactive parent is enough to hold back its creation.
    parent.SetActive(false);
    auto& child = world().CreateObject("Child", &parent);
    child.AddComponent<Recorder>(journal);
    fx.Frames(1);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"Create:Child", "Enable:Child"}));
    fx.Frames(1);
    EXPECT_EQ(Count(journal, "Start:Child"), 1);
}

TEST_F(ComponentLifecycle, EnableAndDisable) {
    auto& object = world().CreateObject("Thing");
    auto& recorder = object.AddComponent<Recorder>(journal);
    fx.Frames(1);
    // Drops the creation, start and first update, so that each row below is compared with its own
    // steps alone.
    journal.clear();

    struct Case {
        const char* what;
        std::function<void()> act;
        Journal expected;
    };
    // The rows run in order on one object, each from the state the row before left behind. The
    // component's enabled flag and the object's active flag are separate: disabling while the
    // object is inactive reports nothing, but it is remembered, so activating the object does not
    // bring the component back.
    const Case cases[] = {
        {"disable component", [&] { recorder.SetEnabled(false); }, {"Disable:Thing"}},
        {"disable again", [&] { recorder.SetEnabled(false); }, {}},
        {"frame while disabled", [&] { fx.Frames(1); }, {}},
        {"enable component", [&] { recorder.SetEnabled(true); }, {"Enable:Thing"}},
        {"deactivate object", [&] { object.SetActive(false); }, {"Disable:Thing"}},
        {"disable while inactive", [&] { recorder.SetEnabled(false); }, {}},
        {"activate with component disabled", [&] { object.SetActive(true); }, {}},
        {"enable on active object", [&] { recorder.SetEnabled(true); }, {"Enable:Thing"}},
        {"frame: no second start", [&] { fx.Frames(1); }, {"Update:Thing", "LateUpdate:Thing"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        c.act();
        EXPECT_EQ(journal, c.expected) << c.what;
    }
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
}

TEST_F(ComponentLifecycle, ComponentDisabledBeforeItsStartStartsWhenEnabled) {
    auto& recorder = world().CreateObject("Thing").AddComponent<Recorder>(journal);
    // Creation has already run here but no frame has, so the start step is still owed.
    recorder.SetEnabled(false);
    fx.Frames(2);
    EXPECT_EQ(Count(journal, "Start:Thing"), 0);
    recorder.SetEnabled(true);
    // The owed start and the first update fall in the same frame.
    fx.Frames(1);
    EXPECT_EQ(Count(journal, "Start:Thing"), 1);
    EXPECT_EQ(Count(journal, "Update:Thing"), 1);
}

TEST_F(ComponentLifecycle, BuilderAddingToAnExistingObjectStillGetsCreationSteps) {
    auto& keeper = world().CreateObject("Keeper");
    // The keeper has to survive the scene load, because the builder adds a component to it.
    world().DontDestroyOnLoad(keeper);
    world().RegisterScene(0, "Scene", [&](World& w) {
        keeper.AddComponent<Recorder>(journal, "Added");
        w.CreateObject("Fresh").AddComponent<Recorder>(journal, "Fresh");
    });
    world().LoadSceneNow(0);
    // A missing line would give -1 and slip through the comparison below, so its presence is
    // checked first.
    ASSERT_GE(IndexOf(journal, "Create:Added"), 0);
    // The two comparisons are crossed: each component's creation comes before the other's start,
    // so the added one shares the creation phase of the new scene.
    EXPECT_LT(IndexOf(journal, "Create:Added"), IndexOf(journal, "Start:Fresh"));
    EXPECT_LT(IndexOf(journal, "Create:Fresh"), IndexOf(journal, "Start:Added"));
}

TEST_F(ComponentLifecycle, ExceptionInAnEntryPointIsLoggedAndTheFrameGoesOn) {
    auto& faulty = world().CreateObject("Faulty").AddComponent<Recorder>(journal);
    faulty.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    // A start step that throws does not hold back the updates: the error from OnUpdate is expected
    // in the log as well.
    faulty.onStart = [](Recorder&) { throw std::logic_error("bad start"); };
    world().CreateObject("Healthy").AddComponent<Recorder>(journal);

    fx.Frames(2);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Exception in OnStart: bad start"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Exception in OnUpdate: boom"));
    // Healthy was created after Faulty, and the exceptions cost it neither of its two updates.
    EXPECT_EQ(Count(journal, "Update:Healthy"), 2);
    EXPECT_EQ(Count(journal, "LateUpdate:Faulty"), 2) << "the failing component keeps its other steps";
    for (const auto& line : fx.log->Lines())
        if (line.text == "Exception in OnUpdate: boom") {
            EXPECT_EQ(line.context, "Faulty");
        }
}

TEST_F(ComponentLifecycle, PauseResumeAndQuitReachActiveAndEnabledComponents) {
    world().CreateObject("On").AddComponent<Recorder>(journal);
    // Off and Hidden are passed over for different reasons, one by its component's flag and the
    // other by its object's.
    world().CreateObject("Off").AddComponent<Recorder>(journal).SetEnabled(false);
    auto& hidden = world().CreateObject("Hidden");
    hidden.AddComponent<Recorder>(journal);
    hidden.SetActive(false);
    journal.clear();

    world().SendPause(true);
    world().SendPause(false);
    world().SendQuit();
    EXPECT_EQ(journal, (Journal{"Pause:On", "Resume:On", "Quit:On"}));
}

// An OnEnable that switches a large other subtree on runs that whole activation inside its own
// object's, which then goes on with its remaining components and children as they were when it
// began; one that switches a sibling off before its turn keeps that sibling asleep.
TEST_F(ComponentLifecycle, ActivationStartedFromAnEnableStepRunsInsideAndTheOuterOneGoesOn) {
    auto& other = world().CreateObject("Other");
    other.SetActive(false);
    Journal expected{"Create:A", "Enable:A"};
    for (int i = 0; i < 40; ++i) { // enough to move the activation's kept snapshots
        const std::string name = "O" + std::to_string(i);
        // The parent is inactive, so nothing is journalled while the forty children are built;
        // their lines are due when A's enable step switches the parent on.
        world().CreateObject(name, &other).AddComponent<Recorder>(journal);
        expected.insert(expected.end(), {"Create:" + name, "Enable:" + name});
    }
    // The outer activation resumes with B and then C1. C2 is absent because B's enable step has
    // switched it off by then.
    expected.insert(expected.end(), {"Create:B", "Enable:B", "Create:C1", "Enable:C1"});

    auto& root = world().CreateObject("Root");
    root.SetActive(false);
    // root is inactive while it is being filled, so none of these hooks runs before it is switched
    // on below.
    root.AddComponent<Recorder>(journal, "A").onEnable = [&](Recorder&) { other.SetActive(true); };
    auto& c1 = world().CreateObject("C1", &root);
    c1.AddComponent<Recorder>(journal);
    auto& c2 = world().CreateObject("C2", &root);
    c2.AddComponent<Recorder>(journal);
    // B is added after the children exist but is still enabled before them, as an object's own
    // components come first. That is what lets it switch c2 off in time.
    root.AddComponent<Recorder>(journal, "B").onEnable = [&](Recorder&) { c2.SetActive(false); };
    journal.clear();

    root.SetActive(true);
    EXPECT_EQ(journal, expected);
}

TEST_F(ComponentLifecycle, AnEnableStepThatSwitchesItsOwnObjectOffEndsTheActivation) {
    auto& object = world().CreateObject("Thing");
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "A").onEnable = [&](Recorder&) { object.SetActive(false); };
    object.AddComponent<Recorder>(journal, "B");
    world().CreateObject("Child", &object).AddComponent<Recorder>(journal);
    journal.clear();

    object.SetActive(true);
    // B and the child leave no line, not even a creation: the object is already off when their
    // turn would come.
    EXPECT_EQ(journal, (Journal{"Create:A", "Enable:A", "Disable:A"}));
    journal.clear();
    object.SetActive(true); // the same snapshots serve the next activation
    // A keeps its creation from the first round and is only enabled again; B is not reached this
    // time either.
    EXPECT_EQ(journal, (Journal{"Enable:A", "Disable:A"}));
}

// Only the per-frame steps that a component type overrides are called; one inherited from an
// intermediate class counts as overridden.
class LateOnly : public Component {
public:
    int late = 0;
    void OnLateUpdate() override { ++late; }
};
// Overrides no step, so the frames also meet a component that has nothing to call.
class Quiet : public Component {};
class CountingBase : public Component {
public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
};
// Declares nothing itself, so its update step can be found only through its base class.
class CountingDerived : public CountingBase {};

TEST_F(ComponentLifecycle, PerFrameStepsReachTheComponentsThatHaveThem) {
    auto& object = world().CreateObject("Thing");
    auto& late = object.AddComponent<LateOnly>();
    auto& derived = object.AddComponent<CountingDerived>();
    object.AddComponent<Quiet>();
    fx.Frames(3);
    // The counts must equal the number of frames, which rules out a step called twice as well as
    // one left out.
    EXPECT_EQ(late.late, 3);
    EXPECT_EQ(derived.updates, 3);
}

} // namespace
