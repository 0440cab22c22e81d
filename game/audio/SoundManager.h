#pragma once
// Two on/off sound preferences kept in the save file, for components that want them.
#include "engine/audio/AudioSource.h"

class SoundManager {
public:
    static constexpr const char* soundKey = "soundsON";
    static constexpr const char* musicKey = "musicON";

    static bool GetSoundON();
    static bool getMusicON();
    static void SetSoundON(bool on);
    static void SetMusicON(bool on);
    // `volume` while sound is on, 0 otherwise.
    static float AdjustVolume(float volume);
    // Full or no volume from the preference; a missing source is ignored.
    static void AdjustSound(Engine::AudioSource* source);
    static void AdjustMusic(Engine::AudioSource* source);
};
