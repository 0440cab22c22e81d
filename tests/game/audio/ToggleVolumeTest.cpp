/*
 * Checks the sound switch of the settings panel, from the stored value to the listener's volume
 * and to the label and sprite of the button. Each test stores isVolumeOff before loading the menu,
 * because the value is applied during loading, and then taps the switch.
 */
#include "game/audio/ToggleVolume.h"

#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"
#include "tests/game/MenuFixture.h"

TEST_F(MenuFixture, SoundSwitchSilencesEffectsButNotMusic) {
    Engine::KeyValueStore::SetInt("isVolumeOff", 1);
    LoadMenu();
    // Applied at launch by the players' own switch, before any settings panel opened.
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0);
    auto& music = *MusicController::Music->audiosource;
    // The listener's volume is 0 at this point, so the music source must not depend on it.
    EXPECT_GT(music.EffectiveVolume(), 0);
    EXPECT_FLOAT_EQ(SoundController::Sound->audiosource->EffectiveVolume(), 0);
    Tap("Menu/MainPanel/Settings");
    fx.Frames(1);
    EXPECT_EQ(TextAt("Menu/SettingsPanel/Sound"), "OFF");
    Tap("Menu/SettingsPanel/Sound");
    EXPECT_EQ(TextAt("Menu/SettingsPanel/Sound"), "ON");
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 1);
    // The fallback of 9 cannot pass for a stored 0, so this proves that the tap wrote the key.
    EXPECT_EQ(Engine::KeyValueStore::GetInt("isVolumeOff", 9), 0);
    Tap("Menu/SettingsPanel/Sound");
    EXPECT_EQ(Engine::KeyValueStore::GetInt("isVolumeOff"), 1);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0);
    EXPECT_EQ(Object("Menu/SettingsPanel/Sound").GetComponent<Engine::Image>()->sprite,
              Object("Menu/SettingsPanel/Sound").GetComponent<ToggleVolume>()->volumeOff);
}

TEST_F(MenuFixture, AStoredSoundSwitchOtherThanZeroOrOneShowsOffAndTheNextTapSwitchesOn) {
    Engine::KeyValueStore::SetInt("isVolumeOff", 2);
    LoadMenu();
    Tap("Menu/MainPanel/Settings");
    fx.Frames(1);
    EXPECT_EQ(TextAt("Menu/SettingsPanel/Sound"), "OFF");
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0);
    // Flipping by 1 - value would store -1 here; the tap has to store 0.
    Tap("Menu/SettingsPanel/Sound");
    EXPECT_EQ(TextAt("Menu/SettingsPanel/Sound"), "ON");
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 1);
    EXPECT_EQ(Engine::KeyValueStore::GetInt("isVolumeOff", 9), 0);
}
