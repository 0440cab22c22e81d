#pragma once
// The one player of sound effects. Every effect is a one-shot on the same source, so effects
// overlap instead of cutting each other off; the global listener volume (the sound switch)
// silences them all.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <set>
#include <vector>

class SoundController : public Engine::Component {
public:
    // The live player; empty until the first one is created.
    static Engine::Ref<SoundController> Sound;

    // 0 click, 1 and 2 shotgun variants, 3 spare, 4 slam.
    std::vector<Engine::AudioClip*> SoundClips;
    Engine::Ref<Engine::AudioSource> audiosource;

    void Click();
    // Any effect, one-shot, at a part of the source's volume (the enemies' sounds).
    void PlayEffect(Engine::AudioClip* clip, float volumeScale);
    void Shotgun();
    void Slam();
    void SoundON();
    void SoundOFF();
    bool isPlayingSound() const;
    void stopSound();

    // The click of every button; silent when no player exists yet (a scene started on its own).
    static void PlayClick();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PlayClip(std::size_t index);

    std::set<std::size_t> saidMissing_; // clips already said to be missing: once, not at every play
};
