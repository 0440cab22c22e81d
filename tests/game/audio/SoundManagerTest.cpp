/*
 * Checks that the sound and music preferences start as on and scale the volume of audio sources;
 * the vault is reset first because it is static and could carry over values from another test.
 */
#include "game/audio/SoundManager.h"

#include "framework/core/SaveVault.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(SoundManager, PreferencesDefaultToOnAndDriveTheVolume) {
    TestSupport::WorldFixture fx;
    Orsel::SaveVault::ResetForTests();
    EXPECT_TRUE(SoundManager::GetSoundON());
    EXPECT_TRUE(SoundManager::getMusicON());
    EXPECT_FLOAT_EQ(SoundManager::AdjustVolume(0.7f), 0.7f);
    SoundManager::SetSoundON(false);
    EXPECT_EQ(Orsel::SaveVault::GetBool("soundsON"), false);
    EXPECT_FLOAT_EQ(SoundManager::AdjustVolume(0.7f), 0);

    auto& object = fx.world().CreateObject("Source");
    auto& source = object.AddComponent<Engine::AudioSource>();
    SoundManager::AdjustSound(&source);
    EXPECT_FLOAT_EQ(source.volume, 0);
    // Music has a preference of its own, still on, so the same source goes from 0 back to 1.
    SoundManager::AdjustMusic(&source);
    EXPECT_FLOAT_EQ(source.volume, 1);
    SoundManager::AdjustSound(nullptr);
}
