/*
 * Plays the blast through the live SoundController, or nothing without one.
 */
#include "game/audio/BulletSound.h"

#include "game/audio/SoundController.h"

void BulletSound::OnStateEnter(Engine::Animator&) {
    if (auto* s = SoundController::Sound.Get()) s->Shotgun();
}
