#pragma once
// Pauses the audio source on its object while an advertisement is on screen, following the ad
// manager's bus messages. A resume without a pause is harmless.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "framework/core/MessageSubscription.h"

class PauseMusic : public Engine::Component {
public:
    static constexpr const char* PauseMusicMessageID = "AdvertisementManager.PauseMusic";
    static constexpr const char* UnpauseMusicMessageID = "AdvertisementManager.UnpauseMusic";

    Engine::Ref<Engine::AudioSource> audioSource;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPauseMusic(Orsel::Message& message);
    void OnUnpauseMusic(Orsel::Message& message);
    // Held while the component is enabled.
    Orsel::MessageSubscription pauseSubscription_;
    Orsel::MessageSubscription unpauseSubscription_;
};
