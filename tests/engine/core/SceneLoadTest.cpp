/*
 * Checks how a world changes scenes, keeps marked objects alive, instantiates templates, finds
 * objects and reparents them. The fixture registers builders for build indices 0 to 2, and their
 * Recorder components share one journal of entries such as "Create:Logo", which the tests count
 * and put in order. LoadSceneNow has taken effect when it returns, while LoadScene only asks for a
 * scene, so a test has to run a frame before it looks at the result. Errors and warnings are read
 * back from the fixture's log.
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

class SceneLoad : public ::testing::Test {
protected:
    // Declared before the world's fixture because members are destroyed in reverse order: the
    // recorders hold on to the journal, so it has to outlive the world.
    Journal journal;
    TestSupport::WorldFixture fx;
    World& world() { return fx.world(); }

    void SetUp() override {
        // One root that survives a load, with a child below it, and one plain root, so a single
        // change of scene shows both outcomes.
        world().RegisterScene(0, "Bootstrap", [this](World& w) {
            auto& root = w.CreateObject("Bootstrap");
            root.AddComponent<Recorder>(journal);
            w.CreateObject("Manager", &root).AddComponent<Recorder>(journal);
            // Only the root is marked; Manager stays because it hangs below it.
            w.DontDestroyOnLoad(root);
            w.CreateObject("Logo").AddComponent<Recorder>(journal);
        });
        world().RegisterScene(
            1, "Menu", [this](World& w) { w.CreateObject("MenuRoot").AddComponent<Recorder>(journal); });
        world().RegisterScene(
            2, "Level1", [this](World& w) { w.CreateObject("LevelRoot").AddComponent<Recorder>(journal); });
    }
};

TEST_F(SceneLoad, ByBuildIndexAndByNameAtTheStartOfTheNextFrame) {
    world().LoadSceneNow(0);
    EXPECT_EQ(world().ActiveScene().name, "Bootstrap");
    EXPECT_TRUE(fx.log->Contains(LogLevel::Info, "Scene loaded: Bootstrap (build index 0)"));

    world().LoadScene("Menu");
    EXPECT_EQ(world().ActiveScene().buildIndex, 0) << "replaced at the start of the next frame";
    EXPECT_NE(world().FindObject("Logo"), nullptr);
    fx.Frames(1);
    EXPECT_EQ(world().ActiveScene().buildIndex, 1);
    EXPECT_EQ(world().FindObject("Logo"), nullptr);
    EXPECT_NE(world().FindObject("MenuRoot"), nullptr);

    world().LoadScene(2);
    fx.Frames(1);
    EXPECT_EQ(world().ActiveScene().name, "Level1");
    EXPECT_EQ(world().FindObject("MenuRoot"), nullptr);
    EXPECT_EQ(world().BuildIndexOf("Menu"), 1);
    EXPECT_EQ(world().SceneCount(), 3);
}

TEST_F(SceneLoad, ObjectsMarkedToSurviveStayWithTheirChildren) {
    world().LoadSceneNow(0);
    fx.Frames(1);
    // Drops the entries made by scene 0 and its first frame, so the zero counts below speak of the
    // change of scene alone.
    journal.clear();
    world().LoadScene(1);
    fx.Frames(1);
    EXPECT_NE(world().FindObject("Bootstrap/Manager"), nullptr);
    EXPECT_EQ(Count(journal, "Destroy:Logo"), 1);
    EXPECT_EQ(Count(journal, "Destroy:Bootstrap"), 0);
    EXPECT_EQ(Count(journal, "Destroy:Manager"), 0);
    EXPECT_EQ(Count(journal, "Start:Manager"), 0) << "survivors do not start again";
    EXPECT_LT(IndexOf(journal, "Destroy:Logo"), IndexOf(journal, "Create:MenuRoot"))
        << "the old scene goes first";
    EXPECT_LT(IndexOf(journal, "Start:MenuRoot"), IndexOf(journal, "Update:MenuRoot"));
}

TEST_F(SceneLoad, ReloadingASceneBuildsItAgain) {
    world().LoadSceneNow(1);
    world().LoadScene("Menu");
    fx.Frames(1);
    // One creation from LoadSceneNow and one from the reload: asking for the scene that is already
    // active is not skipped. The single root below shows that the first MenuRoot went away.
    EXPECT_EQ(Count(journal, "Create:MenuRoot"), 2);
    EXPECT_EQ(world().RootObjects().size(), 1u);
}

TEST_F(SceneLoad, AnUnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
    world().LoadSceneNow(1);
    // One request by index and one by name. Neither may change anything, even in the frame that
    // would carry out a valid request.
    world().LoadScene(42);
    world().LoadScene("Nowhere");
    fx.Frames(1);
    EXPECT_EQ(world().ActiveScene().name, "Menu");
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Scene with build index 42 is not in the build list"));
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Scene 'Nowhere' is not in the build list"));
    EXPECT_EQ(world().BuildIndexOf("Nowhere"), -1);
}

TEST_F(SceneLoad, AFailingBuilderIsLoggedAndWhatWasBuiltStillRuns) {
    // Index 3 is free, as the fixture takes 0 to 2. The builder throws after Half is complete; the
    // exception must stay inside LoadSceneNow, and Half gets its Start within that same call, with
    // no frame run.
    world().RegisterScene(3, "Broken", [this](World& w) {
        w.CreateObject("Half").AddComponent<Recorder>(journal);
        throw std::runtime_error("missing piece");
    });
    world().LoadSceneNow(3);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Scene Broken failed to build: missing piece"));
    EXPECT_EQ(Count(journal, "Start:Half"), 1);
}

TEST_F(SceneLoad, AnObjectDestroyedWhileTheSceneIsBuiltDoesNotHoldBackTheOthers) {
    world().RegisterScene(3, "Churn", [this](World& w) {
        // Temp is made before Keeper and is gone before the builder returns, so the world has to
        // carry on to Keeper's creation and start although an earlier object of the same build no
        // longer exists.
        auto& temp = w.CreateObject("Temp");
        w.CreateObject("Keeper").AddComponent<Recorder>(journal);
        w.DestroyImmediate(&temp);
    });
    world().LoadSceneNow(3);
    EXPECT_EQ(Count(journal, "Create:Keeper"), 1);
    EXPECT_EQ(Count(journal, "Start:Keeper"), 1);
}

TEST_F(SceneLoad, DontDestroyOnLoadOnAChildMovesItToTheRoot) {
    auto& parent = world().CreateObject("Parent");
    auto& child = world().CreateObject("Child", &parent);
    // Leaving its parent is what saves the child: the load below removes Parent, while the same
    // Child, compared by address, is found at the root under its plain name.
    world().DontDestroyOnLoad(child);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning,
                                 "DontDestroyOnLoad works on root objects; Child is moved to the root"));
    world().LoadSceneNow(1);
    EXPECT_EQ(world().FindObject("Child"), &child);
    EXPECT_EQ(world().FindObject("Parent"), nullptr);
}

TEST_F(SceneLoad, TemplatesAreInstantiatedWithTheirCreationStepsBeforeTheirStart) {
    World::RegisterTemplate("Panel", [this](World& w, GameObject* parent) -> GameObject& {
        auto& panel = w.CreateObject("Panel", parent);
        panel.AddComponent<Recorder>(journal, "Panel");
        w.CreateObject("Button", &panel).AddComponent<Recorder>(journal, "Button");
        // Both components exist by now, yet nothing is recorded: the creation steps wait until the
        // builder has returned and then run over the finished tree. The parent comes first, with
        // its Create and Enable together, then the child's.
        EXPECT_TRUE(journal.empty());
        return panel;
    });
    auto& host = world().CreateObject("Host");
    GameObject* made = world().Instantiate("Panel", &host);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), &host);
    EXPECT_EQ(journal, (Journal{"Create:Panel", "Enable:Panel", "Create:Button", "Enable:Button"}));
    // The comparison above holds no Start entry, so Instantiate leaves Start to the next frame.
    fx.Frames(1);
    EXPECT_EQ(Count(journal, "Start:Button"), 1);

    EXPECT_EQ(world().Instantiate("Missing"), nullptr);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "No object template named Missing"));
    EXPECT_TRUE(World::HasTemplate("Panel"));
}

// Has no behaviour; it only gives the searches by type something to find.
class Tagged : public Component {};

TEST_F(SceneLoad, FindingObjectsAndComponents) {
    auto& root = world().CreateObject("Canvas");
    auto& shop = world().CreateObject("Shop", &root);
    auto& buy = world().CreateObject("Buy", &shop);
    buy.AddComponent<Tagged>();
    auto& hidden = world().CreateObject("Hidden", &root);
    hidden.AddComponent<Tagged>();
    // An inactive object is still found by path, but a search by type passes over it unless called
    // with true. That is why the counts below are 1 and then 2.
    hidden.SetActive(false);

    EXPECT_EQ(world().FindObject("Canvas/Shop/Buy"), &buy);
    EXPECT_EQ(world().FindObject("Canvas/Hidden"), &hidden) << "inactive objects are found by path";
    EXPECT_EQ(world().FindObject("Canvas/Nope"), nullptr);
    EXPECT_EQ(buy.Path(), "Canvas/Shop/Buy");
    EXPECT_EQ(world().FindObjectOfType<Tagged>(), buy.GetComponent<Tagged>());
    EXPECT_EQ(world().FindObjectsOfType<Tagged>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<Tagged>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentInChildren<Tagged>(), buy.GetComponent<Tagged>());
    // The search upwards begins at the object itself: Buy has the component, and neither Shop nor
    // Canvas does.
    EXPECT_EQ(buy.GetComponentInParent<Tagged>(), buy.GetComponent<Tagged>());
}

TEST_F(SceneLoad, ReparentingKeepsLocalPlacementAndRefusesCycles) {
    auto& a = world().CreateObject("A");
    auto& b = world().CreateObject("B", &a);
    b.transform.localPosition = {1, 2, 3};
    a.transform.localPosition = {10, 0, 0};
    // A child's place is its local position added to its parent's: (1, 2, 3) + (10, 0, 0) = (11,
    // 2, 3).
    EXPECT_EQ(b.Position(), (Vector3{11, 2, 3}));
    // B is already below A, so this would close a loop. The call logs an error and leaves A a
    // root.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "GameObject::SetParent would make A its own ancestor"));
    // The local position is kept, not the place in the world, so B moves from (11, 2, 3) to (1, 2,
    // 3) as it becomes a root.
    b.SetParent(nullptr);
    EXPECT_EQ(world().RootObjects().size(), 2u);
    EXPECT_EQ(b.Position(), (Vector3{1, 2, 3}));
}

} // namespace
