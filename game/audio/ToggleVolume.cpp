#include "game/audio/ToggleVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/KeyValueStore.h"
#include "framework/services/LocalizationManager.h"
#include "game/audio/MusicController.h"

void ToggleVolume::Apply(bool on) {
    Engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    // Keyed by the English text, as the menu's messages; an untranslated one shows as written.
    const char* state = on ? MusicController::OnText : MusicController::OffText;
    if (SoundTxt) SoundTxt->text = Orsel::LocalizationManager::GetLocalizedValueOr(state, state);
    if (SoundImg) SoundImg->sprite = on ? volumeOn : volumeOff;
}

void ToggleVolume::OnStart() { Apply(Engine::KeyValueStore::GetInt(isVolumeOff, 0) == 0); }

void ToggleVolume::toggleVolume() {
    // Any non-zero value shows as OFF at start (a hand-edited store may hold 2), so the tap that
    // follows switches on: the switch always turns to the other state the player sees.
    if (Engine::KeyValueStore::GetInt(isVolumeOff, 0) != 0) {
        Engine::KeyValueStore::SetInt(isVolumeOff, 0);
        Apply(true);
    } else {
        Engine::KeyValueStore::SetInt(isVolumeOff, 1);
        Apply(false);
    }
}
