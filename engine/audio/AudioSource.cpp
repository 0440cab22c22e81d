/*
 * Keeps each source's play state and clock, and passes starts, stops and pauses on to the
 * installed mixer, if there is one. OnUpdate advances the clock in unscaled time, so a clip ends
 * here even in a run without sound. The mixer and the listener's volume and pause are shared by
 * the sources of the current EngineContext.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {
struct AudioState : ContextPart {
    // A plain pointer that nothing here deletes: whoever installs a mixer must take it out with
    // SetMixer(nullptr) before destroying it.
    AudioMixer* mixer = nullptr;
    float listenerVolume = 1;
    bool listenerPaused = false;
};
AudioState& State() { return EngineContext::Current().Part<AudioState>(EngineContext::Slot::Audio); }
} // namespace

void AudioSource::SetMixer(AudioMixer* m) { State().mixer = m; }

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    return ignoreListenerVolume ? volume : volume * State().listenerVolume;
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    // Playing again restarts the clip from its beginning, also when it was paused.
    position_ = 0;
    if (auto* mixer = State().mixer) mixer->Started(*this, *clip, EffectiveVolume(), false);
    // The length is needed from here on; a mixer that read the samples has read it already.
    clip->ReadHeader();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    ++oneShots_;
    // A one-shot begun while muted never reaches the mixer, so unmuting later does not bring it
    // in.
    if (auto* mixer = State().mixer; mixer && !mute)
        mixer->Started(*this, *oneShot, EffectiveVolume() * volumeScale, true);
    oneShot->ReadHeader(); // a damaged file is reported at its first play, also when not heard
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (auto* mixer = State().mixer) mixer->Paused(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (auto* mixer = State().mixer) mixer->Paused(*this, false);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    position_ = 0;
    if (auto* mixer = State().mixer) mixer->Stopped(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void AudioSource::OnUpdate() {
    if (!playing_ || paused_ || State().listenerPaused || !clip) return;
    position_ += Time::unscaledDeltaTime();
    // A length of 0 means unknown: the source then counts as playing until Stop. When looping, the
    // overshoot is kept: 2.1 s into a 2 s clip becomes 0.1 s.
    if (clip->length > 0 && position_ >= clip->length) {
        if (loop)
            position_ = std::fmod(position_, clip->length);
        else {
            playing_ = false;
            position_ = 0;
        }
    }
}

void AudioSource::OnDisable() { Stop(); }

float AudioListener::volume() { return State().listenerVolume; }
void AudioListener::SetVolume(float v) { State().listenerVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return State().listenerPaused; }
void AudioListener::SetPause(bool p) { State().listenerPaused = p; }

} // namespace Engine
