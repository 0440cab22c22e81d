#pragma once
// The sound device: the engine's audio sources mixed in software and played through SDL2. Every
// call from the game runs under the device's lock, since the mixing runs on the device's thread.
// Without a sound device the game stays silent and says so once.
#include "engine/audio/SoftwareMixer.h"

#include <memory>

class SdlAudio : public Engine::AudioMixer {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device and installs itself as the sources' mixer; false when there is none.
    bool Open();
    // Once a frame: follows volume, mute and pause changes.
    void Sync();

    void Started(Engine::AudioSource& source, Engine::AudioClip& clip, float volume, bool oneShot) override;
    void Stopped(Engine::AudioSource& source) override;
    void Paused(Engine::AudioSource& source, bool paused) override;

private:
    static void Callback(void* self, unsigned char* stream, int bytes);
    unsigned device_ = 0;
    std::unique_ptr<Engine::SoftwareMixer> mixer_;
};
