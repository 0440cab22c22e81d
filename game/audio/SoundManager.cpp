#include "game/audio/SoundManager.h"

#include "engine/core/Log.h"
#include "framework/core/SaveVault.h"

namespace {
bool Read(const char* key) {
    try {
        return Orsel::SaveVault::GetBool(key, true);
    } catch (const std::exception&) {
        Engine::Log::Warning(std::string("SoundManager: ") + key +
                             " is not a boolean in the save file; sound stays on");
        return true;
    }
}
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
