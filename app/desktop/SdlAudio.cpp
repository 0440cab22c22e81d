#include "app/desktop/SdlAudio.h"

#include "app/desktop/QuietStderr.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <optional>

#include "app/desktop/SdlLibrary.h" // last: SDL calls go through the loaded library

namespace {

// Holds the device's lock for a scope, so the mixing thread never sees a half-made change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

} // namespace

SdlAudio::~SdlAudio() {
    if (!device_) return;
    Engine::AudioSource::SetMixer(nullptr);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    // The sound library's own complaints are kept off the terminal; one line of ours says what
    // happened (a player sees it: it is a warning).
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        Engine::Log::Warning(std::string("Sound: no sound device (") + SDL_GetError() +
                             "); playing silently");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    quiet.reset();
    if (!device_) {
        Engine::Log::Warning(std::string("Sound: no sound device (") + SDL_GetError() +
                             "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_ = std::make_unique<Engine::SoftwareMixer>(have.freq);
    Engine::AudioSource::SetMixer(this);
    SDL_PauseAudioDevice(device_, 0);
    Engine::Log::Info("Sound: playing at " + std::to_string(have.freq) + " Hz");
    return true;
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
    // SDL holds the device's lock while it calls this.
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudio::Sync() {
    if (!device_) return;
    DeviceLock lock(device_);
    mixer_->Sync();
}

void SdlAudio::Started(Engine::AudioSource& source, Engine::AudioClip& clip, float volume, bool oneShot) {
    DeviceLock lock(device_);
    mixer_->Started(source, clip, volume, oneShot);
}

void SdlAudio::Stopped(Engine::AudioSource& source) {
    DeviceLock lock(device_);
    mixer_->Stopped(source);
}

void SdlAudio::Paused(Engine::AudioSource& source, bool paused) {
    DeviceLock lock(device_);
    mixer_->Paused(source, paused);
}
