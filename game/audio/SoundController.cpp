/*
 * Plays sound effects on a single audio source. Click, Shotgun and Slam pick an index and go
 * through PlayClip, which checks it against SoundClips, while PlayEffect takes a clip straight
 * from its caller. OnCreate claims the static reference through which other code reaches the
 * player, and OnDestroy releases it.
 */
#include "game/audio/SoundController.h"
#include "framework/core/SingletonComponent.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

Engine::Ref<SoundController> SoundController::Sound;

void SoundController::OnCreate() {
    if (Orsel::ClaimSingleton(Sound, *this)) Engine::World::Get().DontDestroyOnLoad(gameObject());
}

void SoundController::OnDestroy() {
    // Only the registered player clears the reference; the end of another copy leaves it in place.
    if (Sound.Get() == this) Sound.Reset();
}

void SoundController::PlayClip(std::size_t index) {
    if (!audiosource) return;
    // An index past the end and a null entry are treated alike, and the size is tested first so
    // the lookup stays in range.
    if (index >= SoundClips.size() || !SoundClips[index]) {
        // A short clip list is a content mistake; the game goes on without that sound.
        if (saidMissing_.insert(index).second)
            Engine::Log::Warning("SoundController: no sound clip " + std::to_string(index), this);
        return;
    }
    audiosource->PlayOneShot(SoundClips[index]);
}

void SoundController::Click() { PlayClip(0); }
void SoundController::PlayEffect(Engine::AudioClip* clip, float volumeScale) {
    if (audiosource && clip) audiosource->PlayOneShot(clip, volumeScale);
}
// The variants are clips 1 and 2, so this relies on Range leaving out its upper bound.
void SoundController::Shotgun() { PlayClip(static_cast<std::size_t>(Engine::Random::Range(1, 3))); }
void SoundController::Slam() { PlayClip(4); }

void SoundController::SoundON() {
    if (audiosource) audiosource->mute = false;
}
void SoundController::SoundOFF() {
    if (audiosource) audiosource->mute = true;
}
bool SoundController::isPlayingSound() const { return audiosource && audiosource->isPlaying(); }
void SoundController::stopSound() {
    if (audiosource) audiosource->Stop();
}

void SoundController::PlayClick() {
    if (auto* s = Sound.Get()) s->Click();
}
