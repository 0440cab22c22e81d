/*
 * Looks up the audio source on creation, then pauses and unpauses it as the two messages arrive.
 * The subscriptions are taken in OnEnable and reset in OnDisable, so a disabled component follows
 * neither message.
 */
#include "game/audio/PauseMusic.h"

void PauseMusic::OnCreate() { audioSource = GetComponent<Engine::AudioSource>(); }

void PauseMusic::OnEnable() {
    pauseSubscription_.Subscribe(PauseMusicMessageID,
                                 Orsel::MessageObserver::Bind<&PauseMusic::OnPauseMusic>(this));
    unpauseSubscription_.Subscribe(UnpauseMusicMessageID,
                                   Orsel::MessageObserver::Bind<&PauseMusic::OnUnpauseMusic>(this));
}

void PauseMusic::OnDisable() {
    pauseSubscription_.Reset();
    unpauseSubscription_.Reset();
}

void PauseMusic::OnPauseMusic(Orsel::Message&) {
    // Without an audio source on the object the message is ignored.
    if (audioSource) audioSource->Pause();
}

void PauseMusic::OnUnpauseMusic(Orsel::Message&) {
    if (audioSource) audioSource->UnPause();
}
