#pragma once
// The one music player. Its source ignores the listener volume, so the sound switch never
// silences music; the music switch is its own, kept under "isMusicOff" in the engine's store.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

class MusicController : public Engine::Component {
public:
    static constexpr const char* OnText = "ON";
    static constexpr const char* OffText = "OFF";

    Engine::Ref<Engine::Text> musicTxt;
    Engine::Ref<Engine::Image> MusicImg;
    Engine::Sprite* volumeOff = nullptr;
    Engine::Sprite* volumeOn = nullptr;
    // The live player; empty until the first one is created.
    static Engine::Ref<MusicController> Music;
    std::vector<Engine::AudioClip*> MusicClips;
    Engine::Ref<Engine::AudioSource> audiosource;
    float lowVolumeValue = 0.15f;
    float highVolumeValue = 0.35f;
    std::string isMusicOff = "isMusicOff";

    void changeState();
    void MusicON();
    void MusicOFF();
    void BG_menu();
    void lowVolume();
    void fullVolume();
    static void Mute(bool mute);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool StoredOff() const;
    void ShowState(bool on);
};
