#pragma once
// Mixes the audio sources' clips into interleaved stereo float samples: looping music, one-shot
// effects, per-source volume and mute, the listener volume and pause. The desktop host feeds its
// sound device from Mix() and calls every entry point under the device's lock, since Mix runs on
// the device's thread; headless runs install no mixer at all.
#include "engine/audio/AudioSource.h"

#include <cstdint>
#include <vector>

namespace Engine {

class SoftwareMixer : public AudioMixer {
public:
    explicit SoftwareMixer(int outputRate);

    void Started(AudioSource& source, AudioClip& clip, float volume, bool oneShot) override;
    void Stopped(AudioSource& source) override;
    void Paused(AudioSource& source, bool paused) override;

    // Once a frame on the main thread: follows volume and mute changes and forgets the voices of
    // sources that are gone. Sources are only read here, never in Mix.
    void Sync();
    // Writes `frames` stereo frames (2 floats each), the voices added up and clipped to -1..1.
    // A muted voice still advances, so music that is unmuted carries on where it would be.
    void Mix(float* out, int frames);

    std::size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        Ref<AudioSource> source;
        const AudioSource* owner = nullptr; // identity, also after the source is gone
        const std::int16_t* samples = nullptr;
        std::size_t frames = 0;
        int channels = 1;
        double position = 0; // in the clip's frames
        double step = 1;     // clip frames per output frame
        float volume = 1;
        float scale = 1; // a one-shot's own volume factor
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        bool finished = false; // played to its end; removed at the next Sync
    };
    int rate_;
    bool listenerPaused_ = false;
    std::vector<Voice> voices_;
};

} // namespace Engine
