#include "game/audio/PauseMusic.h"

void PauseMusic::OnCreate() {
    audioSource = GetComponent<Engine::AudioSource>();
    pauseObserver_ = Orsel::MessageObserver::Bind(this, &PauseMusic::OnPauseMusic);
    unpauseObserver_ = Orsel::MessageObserver::Bind(this, &PauseMusic::OnUnpauseMusic);
}

void PauseMusic::OnEnable() {
    Orsel::MessageManager::main().AddObserver(PauseMusicMessageID, pauseObserver_);
    Orsel::MessageManager::main().AddObserver(UnpauseMusicMessageID, unpauseObserver_);
}

void PauseMusic::OnDisable() {
    Orsel::MessageManager::main().RemoveObserver(PauseMusicMessageID, pauseObserver_);
    Orsel::MessageManager::main().RemoveObserver(UnpauseMusicMessageID, unpauseObserver_);
}

void PauseMusic::OnPauseMusic(Orsel::Message&) {
    if (audioSource) audioSource->Pause();
}

void PauseMusic::OnUnpauseMusic(Orsel::Message&) {
    if (audioSource) audioSource->UnPause();
}
