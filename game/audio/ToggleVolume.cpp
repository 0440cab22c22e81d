#include "game/audio/ToggleVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/KeyValueStore.h"
#include "game/audio/MusicController.h"

void ToggleVolume::Apply(bool on) {
    Engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    if (SoundTxt) SoundTxt->text = on ? MusicController::OnText : MusicController::OffText;
    if (SoundImg) SoundImg->sprite = on ? volumeOn : volumeOff;
}

void ToggleVolume::OnStart() { Apply(Engine::KeyValueStore::GetInt(isVolumeOff, 0) == 0); }

void ToggleVolume::toggleVolume() {
    if (Engine::KeyValueStore::GetInt(isVolumeOff, 0) == 1) {
        Engine::KeyValueStore::SetInt(isVolumeOff, 0);
        Apply(true);
    } else {
        Engine::KeyValueStore::SetInt(isVolumeOff, 1);
        Apply(false);
    }
}
