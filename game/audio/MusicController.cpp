#include "game/audio/MusicController.h"
#include "framework/core/SingletonComponent.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/services/LocalizationManager.h"

Engine::Ref<MusicController> MusicController::Music;

void MusicController::OnCreate() {
    if (Music && Music.Get() != this) {
        // A copy that arrives with a reloaded menu carries that menu's music button; the live
        // player takes the button over, otherwise it would keep labelling a destroyed one.
        MusicController& live = *Music;
        if (musicTxt) live.musicTxt = musicTxt;
        if (MusicImg) live.MusicImg = MusicImg;
        if (volumeOff) live.volumeOff = volumeOff;
        if (volumeOn) live.volumeOn = volumeOn;
        live.ShowState(!live.StoredOff());
    }
    if (Orsel::ClaimSingleton(Music, *this)) Engine::World::Get().DontDestroyOnLoad(gameObject());
    if (audiosource) audiosource->ignoreListenerVolume = true;
}

void MusicController::OnStart() {
    if (Music.Get() != this) return;
    if (StoredOff())
        MusicOFF();
    else
        MusicON();
}

void MusicController::OnDestroy() {
    if (Music.Get() == this) Music.Reset();
}

bool MusicController::StoredOff() const { return Engine::KeyValueStore::GetInt(isMusicOff, 0) != 0; }

void MusicController::ShowState(bool on) {
    const char* state = on ? OnText : OffText; // keyed by the English text, as the menu's messages
    if (musicTxt) musicTxt->text = Orsel::LocalizationManager::GetLocalizedValueOr(state, state);
    if (MusicImg) MusicImg->sprite = on ? volumeOn : volumeOff;
}

void MusicController::changeState() {
    if (StoredOff())
        MusicON();
    else
        MusicOFF();
}

void MusicController::MusicON() {
    Engine::KeyValueStore::SetInt(isMusicOff, 0);
    if (audiosource) audiosource->mute = false;
    ShowState(true);
}

void MusicController::MusicOFF() {
    Engine::KeyValueStore::SetInt(isMusicOff, 1);
    if (audiosource) audiosource->mute = true;
    ShowState(false);
}

void MusicController::BG_menu() {
    if (!audiosource) return;
    if (MusicClips.empty() || !MusicClips[0]) {
        // A content mistake (the track's file is missing); the menu goes on in silence.
        Engine::Log::Warning("MusicController: no background track", this);
        return;
    }
    audiosource->clip = MusicClips[0];
    audiosource->Play();
}

void MusicController::lowVolume() {
    if (audiosource) audiosource->volume = lowVolumeValue;
}

void MusicController::fullVolume() {
    if (audiosource) audiosource->volume = highVolumeValue;
}

void MusicController::Mute(bool mute) {
    MusicController* live = Music.Get();
    if (!live || !live->StoredOff() || !live->audiosource) return;
    live->audiosource->mute = mute;
}
