// The small framework components that scenes carry: DontDestroyOnLoad, DebugOnlyObject,
// iPhoneXActivator and AnimationEvent.
#include "framework/core/AnimationEvent.h"
#include "framework/core/DebugOnlyObject.h"
#include "framework/core/DontDestroyOnLoad.h"
#include "framework/core/iPhoneXActivator.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Orsel;

TEST(DontDestroyOnLoad, ItsObjectAndChildrenSurviveASceneLoad) {
    TestSupport::WorldFixture fixture;
    auto& world = fixture.world();
    // Managers carries the component itself and Child is protected only through its parent.
    // Transient is a plain root in the same scene, so its disappearance shows that the load really
    // clears what is not kept.
    world.RegisterScene(0, "Boot", [](Engine::World& w) {
        auto& root = w.CreateObject("Managers");
        root.AddComponent<DontDestroyOnLoad>();
        w.CreateObject("Child", &root);
        w.CreateObject("Transient");
    });
    world.RegisterScene(1, "Next", [](Engine::World& w) { w.CreateObject("NextRoot"); });
    world.LoadSceneNow(0);
    fixture.Frames(1);
    world.LoadScene(1);
    fixture.Frames(2);
    EXPECT_EQ(world.ActiveScene().name, "Next");
    // The path starts at the root, so this lookup also proves that Child is still attached to
    // Managers after the load.
    EXPECT_NE(world.FindObject("Managers/Child"), nullptr);
    EXPECT_EQ(world.FindObject("Transient"), nullptr);
}

TEST(DebugOnlyObject, StaysOnlyInDevelopmentBuilds) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "development" : "release");
        Engine::Application::SetDebugBuild(debug);
        TestSupport::WorldFixture fixture;
        auto& tools = fixture.world().CreateObject("DeveloperTools");
        tools.AddComponent<DebugOnlyObject>();
        // The Ref turns false once its object is destroyed. In the release pass the plain
        // reference tools no longer points at a live object after the frames, so only the Ref may
        // be asked.
        Engine::Ref<Engine::GameObject> watch(&tools);
        fixture.Frames(2);
        EXPECT_EQ(static_cast<bool>(watch), debug);
    }
}

TEST(iPhoneXActivator, TheFirstActivatorFixesTheTestValueAndNoneSurvives) {
    TestSupport::WorldFixture fixture;
    EXPECT_FALSE(iPhoneXActivator::deviceIsIphoneX());
    auto& first = fixture.world().CreateObject("Notch").AddComponent<iPhoneXActivator>();
    // The shared optional is filled as soon as the component is added, before a frame runs. ASSERT
    // stops the test here because the next line dereferences it.
    ASSERT_TRUE(iPhoneXActivator::iphoneXTest.has_value());
    EXPECT_EQ(*iPhoneXActivator::iphoneXTest, first.test);

    // Inverting the shared value makes it differ from what the first activator holds. If
    // first.test is false, the static becomes true and the second must read true, which shows it
    // copies the static.
    iPhoneXActivator::iphoneXTest = !first.test;
    auto& second = fixture.world().CreateObject("Notch").AddComponent<iPhoneXActivator>();
    EXPECT_EQ(second.test, !first.test) << "later activators take the value over";
    EXPECT_EQ(*iPhoneXActivator::iphoneXTest, !first.test);

    Engine::Ref<Engine::GameObject> a(&first.gameObject()), b(&second.gameObject());
    fixture.Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST(AnimationEvent, PlaysTheLogoSoundAndToleratesNone) {
    TestSupport::WorldFixture fixture;
    auto& logo = fixture.world().CreateObject("Logo");
    auto& source = logo.AddComponent<Engine::AudioSource>();
    source.clip = Engine::Resources::Load<Engine::AudioClip>("Logo/LogoSound");
    auto& event = logo.AddComponent<AnimationEvent>();
    // An AudioSource already sits on the same object, yet the event must not pick it up by itself:
    // only the logoSound field counts.
    event.PlayLogoSound(); // no source set yet
    EXPECT_FALSE(source.isPlaying());
    event.logoSound = &source;
    event.PlayLogoSound();
    EXPECT_TRUE(source.isPlaying());
}
