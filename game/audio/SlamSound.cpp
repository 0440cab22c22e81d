/*
 * Plays the slam through the live SoundController, or nothing without one.
 */
#include "game/audio/SlamSound.h"

#include "game/audio/SoundController.h"

void SlamSound::OnStateExit(Engine::Animator&) {
    if (auto* s = SoundController::Sound.Get()) s->Slam();
}
