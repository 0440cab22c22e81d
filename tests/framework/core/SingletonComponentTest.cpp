#include "framework/core/SingletonComponent.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Orsel;

namespace {

class Jukebox : public SingletonComponent<Jukebox> {};

// A manager following the framework's rule in its creation step.
class Manager : public Engine::Component {
public:
    static inline Engine::Ref<Manager> Instance;
    void OnCreate() override { ClaimSingleton(Instance, *this); }
};

} // namespace

TEST(SingletonComponent, SecondSetInstanceIsRefusedWithAWarning) {
    TestSupport::WorldFixture fixture;
    auto& first = fixture.world().CreateObject("A").AddComponent<Jukebox>();
    auto& second = fixture.world().CreateObject("B").AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), &first);
    EXPECT_FALSE(second.SetInstance());
    EXPECT_EQ(Jukebox::Instance(), &first);
    EXPECT_TRUE(fixture.log->Contains(
        Engine::LogLevel::Warning,
        "[SingletonComponent] Instance already set for type (anonymous namespace)::Jukebox"));
    EXPECT_TRUE(second.IsAlive()) << "the duplicate is left alone";
}

TEST(SingletonComponent, InstanceWithNothingInTheScenesWarnsAndIsEmpty) {
    TestSupport::WorldFixture fixture;
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_FALSE(Jukebox::Exists());
    EXPECT_TRUE(fixture.log->Contains(Engine::LogLevel::Warning,
                                      "[SingletonComponent] Returning null instance for component of type "
                                      "(anonymous namespace)::Jukebox."));
}

TEST(SingletonRule, ADuplicateArrivingWithAReloadedSceneDestroysItsOwnObject) {
    TestSupport::WorldFixture fixture;
    auto& world = fixture.world();
    world.RegisterScene(0, "Boot", [](Engine::World& w) {
        auto& root = w.CreateObject("Managers");
        root.AddComponent<Manager>();
        w.DontDestroyOnLoad(root);
    });
    world.LoadSceneNow(0);
    Manager* first = Manager::Instance.Get();
    ASSERT_NE(first, nullptr);
    world.LoadScene(0);
    fixture.Frames(2);
    EXPECT_EQ(Manager::Instance.Get(), first);
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}
