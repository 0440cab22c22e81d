#include "game/audio/SoundManager.h"

#include "engine/core/Log.h"
#include "framework/core/SaveVault.h"

namespace {
// A value of another type (a hand-edited save file) leaves the sound on and the value in place.
bool Read(const char* key) { return Orsel::SaveVault::TryGetBool(key, true).value_or(true); }
} // namespace

bool SoundManager::GetSoundON() { return Read(soundKey); }
bool SoundManager::getMusicON() { return Read(musicKey); }
void SoundManager::SetSoundON(bool on) { Orsel::SaveVault::SetBool(soundKey, on); }
void SoundManager::SetMusicON(bool on) { Orsel::SaveVault::SetBool(musicKey, on); }
float SoundManager::AdjustVolume(float volume) { return GetSoundON() ? volume : 0.0f; }
void SoundManager::AdjustSound(Engine::AudioSource* source) {
    if (source) source->volume = GetSoundON() ? 1.0f : 0.0f;
}
void SoundManager::AdjustMusic(Engine::AudioSource* source) {
    if (source) source->volume = getMusicON() ? 1.0f : 0.0f;
}
