#pragma once
// An audio source plays clips. Headless runs are silent but keep the state (playing, paused,
// position), so behaviour is testable; the desktop host installs a mixer that hears every change.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource;

// What a mixer needs to follow the sources; the desktop host installs one.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual void Started(AudioSource& source, AudioClip& clip, float volume, bool oneShot) = 0;
    virtual void Stopped(AudioSource& source) = 0;
    virtual void Paused(AudioSource& source, bool paused) = 0;
};

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    bool ignoreListenerVolume = false;

    void Play();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return position_; }
    int oneShotCount() const { return oneShots_; }
    // Volume after mute and the listener volume.
    float EffectiveVolume() const;

    static void SetMixer(AudioMixer* mixer);

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0;
    int oneShots_ = 0;
};

// The global listener volume (0..1) and pause switch.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

} // namespace Engine
