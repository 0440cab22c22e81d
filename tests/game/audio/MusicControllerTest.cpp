/*
 * Checks the background music player across menu visits: its track and volumes, the stored on/off
 * switch, the settings button that works it, and how it copes without a track. One player is
 * reached through the static MusicController::Music and outlives the menu scene, so a new menu has
 * to connect to the player already running.
 */
#include "game/audio/MusicController.h"

#include "engine/core/KeyValueStore.h"
#include "tests/game/MenuFixture.h"

#include <algorithm>
#include <vector>

namespace {
class MusicControllerTest : public MenuFixture {
protected:
    // Usable only after LoadMenu, which creates the player.
    Engine::AudioSource& Source() { return *MusicController::Music->audiosource; }
};
} // namespace

TEST_F(MusicControllerTest, TheMenuPlaysTheTrackAtFullVolumeAndIgnoresTheListener) {
    LoadMenu();
    ASSERT_TRUE(MusicController::Music);
    EXPECT_TRUE(Source().isPlaying());
    EXPECT_EQ(Source().clip, MusicController::Music->MusicClips[0]);
    EXPECT_FLOAT_EQ(Source().volume, 0.35f);
    EXPECT_TRUE(Source().ignoreListenerVolume);
    MusicController::Music->lowVolume();
    EXPECT_FLOAT_EQ(Source().volume, 0.15f);
}

TEST_F(MusicControllerTest, ASecondMenuVisitKeepsTheFirstPlayerAndHandsItTheButton) {
    LoadMenu();
    MusicController* first = MusicController::Music.Get();
    // Muting the first player before the reload gives it a state that a fresh one would not have.
    first->changeState();
    EXPECT_TRUE(Source().mute);
    fx.world().LoadScene(kMenuSceneIndex);
    fx.Frames(2);
    EXPECT_EQ(MusicController::Music.Get(), first);
    EXPECT_EQ(fx.world().FindObjectsOfType<MusicController>().size(), 1u);
    // The new menu's music button shows the state and switches the live player.
    Tap("Menu/MainPanel/Settings");
    fx.Frames(1);
    EXPECT_EQ(TextAt("Menu/SettingsPanel/Music"), "OFF");
    EXPECT_EQ(Object("Menu/SettingsPanel/Music").GetComponent<Engine::Image>()->sprite, first->volumeOff);
    Tap("Menu/SettingsPanel/Music");
    EXPECT_EQ(TextAt("Menu/SettingsPanel/Music"), "ON");
    EXPECT_FALSE(Source().mute);
    // The fallback of 9 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Engine::KeyValueStore::GetInt("isMusicOff", 9), 0);
}

TEST_F(MusicControllerTest, TheStoredSwitchIsAppliedAtStart) {
    // Written before the menu is loaded, because the player reads the switch as it starts.
    Engine::KeyValueStore::SetInt("isMusicOff", 1);
    LoadMenu();
    EXPECT_TRUE(Source().mute);
    Tap("Menu/MainPanel/Settings");
    EXPECT_EQ(TextAt("Menu/SettingsPanel/Music"), "OFF");
}

// While music is on, Mute(true) changes nothing. Once it is switched off, Mute sets the source
// both ways.
TEST_F(MusicControllerTest, MuteActsOnlyWhileMusicIsSwitchedOff) {
    LoadMenu();
    MusicController::Mute(true);
    EXPECT_FALSE(Source().mute);
    MusicController::Music->MusicOFF();
    MusicController::Mute(false);
    EXPECT_FALSE(Source().mute);
    MusicController::Mute(true);
    EXPECT_TRUE(Source().mute);
}

TEST(MusicController, MuteWithoutAPlayerDoesNothing) { MusicController::Mute(true); }

TEST_F(MusicControllerTest, AMissingBackgroundTrackIsNamedAndTheMenuGoesOnInSilence) {
    LoadMenu();
    for (auto clips : {std::vector<Engine::AudioClip*>{}, std::vector<Engine::AudioClip*>{nullptr}}) {
        // Silences the track started by the menu or the round before, so a playing source could
        // only come from BG_menu.
        Source().Stop();
        MusicController::Music->MusicClips = clips;
        MusicController::Music->BG_menu();
        EXPECT_FALSE(Source().isPlaying());
    }
    const auto warnings = fx.log->Texts(Engine::LogLevel::Warning);
    // One warning for the empty list and one for the list holding a null.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "MusicController: no background track"), 2);
}
