/*
 * Boots a small two-scene world and checks what the logo scene does with its settings: which scene
 * is active after a given stretch of simulated time, and what ends up on the logo's images and
 * audio source. SetUp builds settings from empty JSON and registers both scenes; the "Logo"
 * builder creates the object tree and wires the manager to it. Since that builder runs inside
 * Boot(), a test has to change settings, templates or useSettings before calling it. Afterwards
 * the test moves time forward through the fixture and reads the active scene, the log or the
 * manager.
 */
#include "framework/core/LogoSceneManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/core/SaveVault.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Orsel;

namespace {

class LogoSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The quit request is static state of Application, so one left by an earlier test would
        // still be seen by this one.
        Engine::Application::ResetQuit();
        settings = OrselSettings::FromJson(nlohmann::json::object(), "Test");
        settings->sceneToLoad = "First";
        // The waits in the tests are measured against these 2 seconds; a plain settings object
        // would wait 3 and name no scene to load.
        settings->animationTime = 2;
        auto& world = fixture.world();
        world.RegisterScene(0, "Logo", [this](Engine::World& w) {
            auto& root = w.CreateObject("Root");
            auto& canvas = w.CreateObject("Canvas", &root);
            auto& background = w.CreateObject("Background", &canvas);
            auto& manager = root.AddComponent<LogoSceneManager>();
            // The manager gets a plain pointer while the fixture keeps ownership. With null it has
            // to look for the settings resource itself.
            manager.settings_KRT = useSettings ? settings.get() : nullptr;
            manager.backgroundImage = &background.AddComponent<Engine::Image>();
            auto& logo = w.CreateObject("Logo", &background);
            manager.logoImage = &logo.AddComponent<Engine::Image>();
            manager.audioSource = &logo.AddComponent<Engine::AudioSource>();
            this->manager = &manager;
        });
        world.RegisterScene(1, "First", [](Engine::World& w) { w.CreateObject("FirstRoot"); });
    }

    void Boot() { fixture.world().LoadSceneNow(0); }
    std::string Scene() { return fixture.world().ActiveScene().name; }

    TestSupport::WorldFixture fixture;
    std::unique_ptr<OrselSettings> settings;
    bool useSettings = true;
    // Filled in by the scene builder, so it can be used only after Boot().
    Engine::Ref<LogoSceneManager> manager;
};

} // namespace

TEST_F(LogoSceneManagerTest, LoadsTheFirstSceneAfterTheLogoWait) {
    Boot();
    // 1.9 s is just short of the 2 s wait; the next 0.2 s makes 2.1 s and passes it. The extra
    // frame leaves room for the scene change to happen.
    fixture.Seconds(1.9f);
    EXPECT_EQ(Scene(), "Logo");
    fixture.Seconds(0.2f);
    fixture.Frames(1);
    EXPECT_EQ(Scene(), "First");
}

TEST_F(LogoSceneManagerTest, ZeroWaitLoadsAtTheNextPossibleMoment) {
    settings->animationTime = 0;
    Boot();
    // Even with no wait the change may not happen inside Boot() itself: the logo scene is still
    // active here and gives way within two frames.
    EXPECT_EQ(Scene(), "Logo");
    fixture.Frames(2);
    EXPECT_EQ(Scene(), "First");
}

TEST_F(LogoSceneManagerTest, EmptySceneToLoadKeepsTheLogoScene) {
    settings->sceneToLoad = "";
    Boot();
    fixture.Seconds(10);
    EXPECT_EQ(Scene(), "Logo");
    // Ten seconds without a change could also mean a late timer; this shows that no timed call is
    // pending at all.
    EXPECT_FALSE(manager->IsInvoking());
}

TEST_F(LogoSceneManagerTest, MissingSettingsQuitsWithMinusOneAndLoadsNothing) {
    TestSupport::TempDir emptyContent;
    // Leaving out the direct reference is not enough, because the manager then falls back to the
    // settings resource. An empty content root makes that lookup fail too.
    Engine::Resources::SetContentRoot(emptyContent.Path());
    useSettings = false;
    Boot();
    fixture.Seconds(5);
    EXPECT_TRUE(fixture.log->Contains(Engine::LogLevel::Error, "KRT Settings not found!"));
    EXPECT_TRUE(Engine::Application::quitRequested());
    EXPECT_EQ(Engine::Application::exitCode(), -1);
    EXPECT_EQ(Scene(), "Logo");
}

TEST_F(LogoSceneManagerTest, SplashWithAButtonWaitsForTheTap) {
    // The template is found by name, so this string must equal the one put in splashPanel. The
    // button sits on a child, which means the manager has to search below the panel's root to
    // notice it.
    Engine::World::RegisterTemplate("SplashWithButton",
                                    [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                                        auto& panel = w.CreateObject("Splash", parent);
                                        auto& button = w.CreateObject("Continue", &panel);
                                        button.AddComponent<Engine::Button>();
                                        return panel;
                                    });
    settings->splashPanel = "SplashWithButton";
    Boot();
    // Sixty seconds is thirty times the wait, so a timer that was still running would have changed
    // the scene by now. Only the press below may do it.
    fixture.Seconds(60);
    EXPECT_EQ(Scene(), "Logo");
    auto* splash = fixture.world().FindObject("Root/Canvas/Splash");
    ASSERT_NE(splash, nullptr) << "the splash goes under the background's parent";
    ASSERT_TRUE(splash->Find("Continue")->GetComponent<Engine::Button>()->Press());
    fixture.Frames(1);
    EXPECT_EQ(Scene(), "First");
}

TEST_F(LogoSceneManagerTest, SplashWithoutAButtonLoadsAfterASecondWait) {
    Engine::World::RegisterTemplate("PlainSplash",
                                    [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                                        return w.CreateObject("Splash", parent);
                                    });
    settings->splashPanel = "PlainSplash";
    Boot();
    // At 2.1 s the first wait is over, yet the splash is up and the scene stays. Another 2.0 s
    // makes 4.1 s in total, just past two waits of 2 s.
    fixture.Seconds(2.1f);
    EXPECT_EQ(Scene(), "Logo");
    EXPECT_NE(fixture.world().FindObject("Root/Canvas/Splash"), nullptr);
    fixture.Seconds(2.0f);
    fixture.Frames(1);
    EXPECT_EQ(Scene(), "First");
}

TEST_F(LogoSceneManagerTest, AttributionTemplateIsCreatedUnderTheManager) {
    Engine::World::RegisterTemplate("Attribution",
                                    [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                                        return w.CreateObject("AttributionConfig", parent);
                                    });
    settings->AttributionConfigurationTemplate = "Attribution";
    Boot();
    // Checked with no frame run after Boot(), so the object must be created while the scene loads.
    // The manager sits on Root, which makes Root the parent.
    EXPECT_NE(fixture.world().FindObject("Root/AttributionConfig"), nullptr);
}

TEST_F(LogoSceneManagerTest, PlainSaveVaultWhenEncryptionIsOff) {
    // Encryption is on by default and has to be switched off before Boot(). The choice shows in
    // which file the flush writes, so both names are checked.
    settings->encryptedSaveVault = false;
    Boot();
    SaveVault::SetInt("Cash", 5);
    SaveVault::Flush();
    EXPECT_TRUE(Engine::FileExists(fixture.data.File("QASettings.ini")));
    EXPECT_FALSE(Engine::FileExists(fixture.data.File("AdvancedQASettings.ini")));
}

TEST_F(LogoSceneManagerTest, CreationSetsUpTheLogoWithoutPlayingItsSound) {
    settings->logoBackgroundSprite.path = "Logo/Background";
    settings->logoCorporationSprite.path = "Logo/Corporation";
    settings->logoSoundClip.path = "Logo/LogoSound";
    Boot();
    auto* background = manager->backgroundImage.Get();
    auto* logo = manager->logoImage.Get();
    auto* audio = manager->audioSource.Get();
    // Guards the comparisons below: if the resource failed to load, both sides could be null and
    // the sprites would still compare equal.
    ASSERT_NE(settings->logoBackgroundSprite.Get(), nullptr);
    ASSERT_NE(settings->logoSoundClip.Get(), nullptr);
    EXPECT_EQ(background->sprite, settings->logoBackgroundSprite.Get());
    EXPECT_TRUE(background->gameObject().ActiveSelf());
    EXPECT_EQ(logo->sprite, settings->logoCorporationSprite.Get());
    EXPECT_TRUE(logo->preserveAspect);
    EXPECT_EQ(audio->clip, settings->logoSoundClip.Get());
    EXPECT_FALSE(audio->isPlaying());
}

TEST_F(LogoSceneManagerTest, WithoutAnEditorReferenceTheSettingsResourceIsUsedOnce) {
    useSettings = false;
    Boot();
    OrselSettings* resolved = manager->settings();
    ASSERT_NE(resolved, nullptr);
    // Loading the same name again must give the same object, and the manager keeps that pointer in
    // _settings. "Menu" comes from the resource; the fixture's own settings say "First".
    EXPECT_EQ(resolved, Engine::Resources::Load<OrselSettings>("KRTSettings"));
    EXPECT_EQ(manager->_settings, resolved);
    EXPECT_EQ(manager->sceneToLoad(), "Menu");
    EXPECT_FALSE(Engine::Application::quitRequested());
}

TEST_F(LogoSceneManagerTest, LogoPicturesAndSoundMissingFromTheContentAreNamedAndTheLogoWaitGoesOn) {
    settings->logoBackgroundSprite.path = "Logo/NoBackground";
    settings->logoCorporationSprite.path = "Logo/NoCorporation";
    settings->logoSoundClip.path = "Logo/NoSound";
    Boot();
    // A missing resource leaves the field null and adds a warning with its path. It must not stop
    // the start-up, so the usual 2 s wait is checked again at the end.
    EXPECT_EQ(manager->backgroundImage->sprite, nullptr);
    EXPECT_EQ(manager->logoImage->sprite, nullptr);
    EXPECT_EQ(manager->audioSource->clip, nullptr);
    for (const char* line : {"Resource Logo/NoBackground is missing or unusable; going on without it",
                             "Resource Logo/NoCorporation is missing or unusable; going on without it",
                             "Resource Logo/NoSound is missing or unusable; going on without it"})
        EXPECT_TRUE(fixture.log->Contains(Engine::LogLevel::Warning, line)) << line;
    fixture.Seconds(2.1f);
    fixture.Frames(1);
    EXPECT_EQ(Scene(), "First");
}
